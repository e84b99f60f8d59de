/*
 * Keeps setups as JSON files in a folder beside the settings file. Save, Exists and Load test the
 * name before any file is touched, because FileOf joins it to the folder unchecked. The folder is
 * worked out anew on each call, so it follows the settings store currently open.
 */
#include "army/sandbox/sandbox_setup_files.h"

#include <cctype>
#include <fstream>

#include "platform/store/store.h"

namespace setup_files {
namespace fs = std::filesystem;

bool IsSafeName(const std::string& name) {
  if (name.empty() || name.size() > 40) return false;
  if (!std::isalnum(static_cast<unsigned char>(name.front()))) return false;
  for (char c : name) {
    // The character functions are undefined for negative values, which a plain char can hold for
    // non-ASCII bytes.
    const auto u = static_cast<unsigned char>(c);
    if (!(std::isalnum(u) || c == ' ' || c == '-' || c == '_')) return false;
  }
  return true;
}

fs::path Folder() {
  const bf::SettingsStore* store = bf::PlayerPrefs::IsOpen() ? bf::PlayerPrefs::Current() : nullptr;
  if (!store || store->file().empty()) return {};
  return store->file().parent_path() / "setups";
}

namespace {
fs::path FileOf(const std::string& name) { return Folder() / (name + ".json"); }
}  // namespace

std::string Save(const SandboxSetup& setup, const std::string& name) {
  if (!IsSafeName(name)) return "\"" + name + "\" is no name for a setup (letters, digits, spaces, - and _)";
  if (Folder().empty()) return "setups are kept only with a user-data folder";
  std::error_code ec;
  // A folder that already exists is no error here.
  fs::create_directories(Folder(), ec);
  if (ec) return "the folder for setups cannot be made: " + ec.message();
  const fs::path file = FileOf(name);
  fs::path temporary = file;
  // Appends to the whole name, giving "duel.json.new" in the same folder, so the rename need not
  // cross file systems.
  temporary += ".new";
  {
    // The inner scope closes the stream before the rename, which can fail on an open file on
    // Windows.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << sandbox_setup::ToText(setup);
    // Buffered data is pushed out first, so that a full disk shows in the test below.
    out.flush();
    if (!out) {
      fs::remove(temporary, ec);
      return "the setup \"" + name + "\" cannot be written";
    }
  }
  // Replaces an existing file of that name.
  fs::rename(temporary, file, ec);
  if (ec) {
    fs::remove(temporary, ec);
    return "the setup \"" + name + "\" cannot be put in place";
  }
  return "";
}

bool Exists(const std::string& name) {
  std::error_code ec;
  return IsSafeName(name) && !Folder().empty() && fs::is_regular_file(FileOf(name), ec);
}

bool Load(const std::string& name, const SandboxRules& rules, const bf::AssetDatabase* assets, SandboxSetup& out,
          std::vector<std::string>& errors) {
  if (!IsSafeName(name)) {
    errors.push_back("\"" + name + "\" is no name for a setup");
    return false;
  }
  if (!Exists(name)) {
    errors.push_back("no setup saved as \"" + name + "\"");
    return false;
  }
  return sandbox_setup::ReadFile(FileOf(name), "setups/" + name + ".json", rules, assets, out, errors);
}

}  // namespace setup_files

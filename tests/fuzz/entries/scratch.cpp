/*
 * Gives the entries their places on disk: a uniquely named root under the system's temporary
 * folder, named sub-folders emptied on request, and one copy of the shipped assets. The root and
 * the assets copy are made on first use.
 */
#include "scratch.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "platform/core/log.h"

namespace bf::fuzz {
namespace fs = std::filesystem;

namespace {
fs::path MakeRoot() {
  std::string pattern = (fs::temp_directory_path() / "bf-fuzz-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
  if (!::mkdtemp(pattern.data())) std::abort();
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(ScratchRoot(), ec);
  });
  return pattern;
}
}  // namespace

const fs::path& ScratchRoot() {
  static const fs::path root = MakeRoot();
  return root;
}

// Asking for the same name again deletes what the earlier caller put there.
fs::path FreshFolder(const std::string& name) {
  const fs::path folder = ScratchRoot() / name;
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder);
  return folder;
}

void WriteFile(const fs::path& file, std::string_view bytes) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);  // a file where a folder should be: no write
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

const fs::path& ScratchAssets() {
  static const fs::path assets = [] {
    const fs::path copy = FreshFolder("assets");
    fs::copy(BF_SOURCE_ASSETS_DIR, copy, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    return copy;
  }();
  return assets;
}

// The echo setting outlasts the call: it stays off until someone turns it on again.
void QuietLog() { Debug::SetEcho(false); }

}  // namespace bf::fuzz

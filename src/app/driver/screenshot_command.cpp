// The driver's camera: the current frame as a PNG file.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "app/driver/session.h"
#include "platform/core/screen.h"
#include "platform/store/store.h"
#include "platform/render/render_system.h"

namespace bf::driver {
namespace {
namespace fs = std::filesystem;

bool HasControlCharacter(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

// Whether folder (resolved, links followed) is root or lies below it.
bool Inside(const fs::path& folder, const fs::path& root) {
  std::error_code ec;
  const fs::path base = fs::weakly_canonical(root, ec);
  if (ec || base.empty()) return false;
  auto f = folder.begin();
  for (auto r = base.begin(); r != base.end(); ++r, ++f)
    if (r->empty()) continue;
    else if (f == folder.end() || *f != *r) return false;
  return true;
}

// A .png file name in a folder that exists, can be written to and lies in a folder screenshots
// may go to: below the current folder by a relative path, the data folder, or a folder given
// with --screenshot-dir. An existing file there is replaced only when it is a plain file.
fs::path CheckedPngPath(const std::string& text, const app::GameOptions& options) {
  if (text.empty()) throw CommandError("\"path\" must name a .png file");
  if (HasControlCharacter(text)) throw CommandError("\"path\" must not hold control characters");
  const fs::path path(text);
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
  if (extension != ".png" || path.stem().empty() || path.filename() == ".png")
    throw CommandError("\"path\" must name a .png file, got \"" + text + "\"");
  for (const auto& part : path)
    if (part == "..") throw CommandError("\"path\" must not climb out with \"..\", got \"" + text + "\"");
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) throw CommandError("no folder \"" + folder.string() + "\" for the screenshot");
  const fs::path real = fs::canonical(folder, ec);
  if (ec) throw CommandError("no folder \"" + folder.string() + "\" for the screenshot");
  std::vector<fs::path> roots = options.screenshotDirs;
  roots.push_back(options.dataDir.empty() ? PlayerPrefs::DefaultFolder() : options.dataDir);
  if (path.is_relative()) roots.push_back(fs::current_path(ec));
  if (std::none_of(roots.begin(), roots.end(), [&](const fs::path& root) { return !root.empty() && Inside(real, root); }))
    throw CommandError("\"" + text + "\" is outside the folders screenshots may be written to (the current folder, "
                       "the data folder, or one given with --screenshot-dir)");
  if (::access(folder.c_str(), W_OK) != 0) throw CommandError("the folder \"" + folder.string() + "\" cannot be written to");
  const fs::file_status existing = fs::symlink_status(path, ec);
  if (fs::exists(existing) && !fs::is_regular_file(existing))
    throw CommandError("\"" + text + "\" exists and is not a file");
  return path;
}

Json TakeScreenshot(const Json& command, Session& session) {
  const fs::path path = CheckedPngPath(RequireString(command, "path"), session.options());
  std::string error;
  if (!RenderSystem::Get().SaveScreenshot(path.string(), &error))
    throw CommandError("no screenshot: " + error);
  return Json{{"path", path.string()}, {"width", Screen::width()}, {"height", Screen::height()}};
}

const CommandRegistration kScreenshot("screenshot", TakeScreenshot);

}  // namespace
}  // namespace bf::driver

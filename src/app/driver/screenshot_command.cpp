// The driver's camera: the current frame as a PNG file.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "app/driver/session.h"
#include "platform/core/screen.h"
#include "platform/render/render_system.h"

namespace bf::driver {
namespace {
namespace fs = std::filesystem;

// A .png file name in a folder that exists and can be written to; an existing file there is
// replaced only when it is a plain file.
fs::path CheckedPngPath(const std::string& text) {
  if (text.empty()) throw CommandError("\"path\" must name a .png file");
  const fs::path path(text);
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
  if (extension != ".png" || path.stem().empty() || path.filename() == ".png")
    throw CommandError("\"path\" must name a .png file, got \"" + text + "\"");
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) throw CommandError("no folder \"" + folder.string() + "\" for the screenshot");
  if (::access(folder.c_str(), W_OK) != 0) throw CommandError("the folder \"" + folder.string() + "\" cannot be written to");
  if (fs::exists(path, ec) && !fs::is_regular_file(path, ec))
    throw CommandError("\"" + text + "\" exists and is not a file");
  return path;
}

Json TakeScreenshot(const Json& command, Session&) {
  const fs::path path = CheckedPngPath(RequireString(command, "path"));
  std::string error;
  if (!RenderSystem::Get().SaveScreenshot(path.string(), &error))
    throw CommandError("no screenshot: " + error);
  return Json{{"path", path.string()}, {"width", Screen::width()}, {"height", Screen::height()}};
}

const CommandRegistration kScreenshot("screenshot", TakeScreenshot);

}  // namespace
}  // namespace bf::driver

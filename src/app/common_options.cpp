/*
 * Turns the text of shared command-line options into a folder path and a GameOptions. The folder
 * default is worked out while the options are being declared, before anything is parsed. Each
 * check sees the raw text first and returns an empty string to accept it or a message to refuse
 * it, and only accepted text reaches the target. CLI11 holds references to the caller's path and
 * GameOptions, so both must outlive the parse.
 */
#include "app/common_options.h"

#include <charconv>
#include <cstdlib>
#include <optional>

namespace bf::app {
namespace fs = std::filesystem;
namespace {

constexpr int kMaxScreenSide = 16384;

struct Size {
  int width, height;
};

// The whole text must be one number: for "12a" from_chars stops at the 'a', so end falls short and
// the side is refused. Empty text and overflow are refused through ec, a minus sign by the lower
// bound.
std::optional<int> ParseSide(std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > kMaxScreenSide) return std::nullopt;
  return value;
}

std::optional<Size> ParseSize(const std::string& text) {
  // Splits at the first 'x', so "1080x1920" gives 1080 and 1920, while "1x2x3" leaves "2x3" as the
  // height, which ParseSide refuses.
  const size_t x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  auto w = ParseSide(std::string_view(text).substr(0, x));
  auto h = ParseSide(std::string_view(text).substr(x + 1));
  if (!w || !h) return std::nullopt;
  return Size{*w, *h};
}

}  // namespace

fs::path DefaultAssetsFolder() {
  std::error_code ec;
  // Where /proc does not exist this sets ec instead of throwing, and the compiled-in folder is
  // used.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path beside = exe.parent_path() / "assets";
    // Looks for project.json rather than just the folder, so an unrelated "assets" folder beside
    // the executable is passed over.
    if (fs::is_regular_file(beside / "project.json", ec)) return beside;
  }
  return BF_SOURCE_ASSETS_DIR;
}

void AddAssetsOption(CLI::App& cli, fs::path& assets) {
  assets = DefaultAssetsFolder();  // what stays when the option is not given
  cli.add_option("--assets", assets, "The assets folder (default: assets/ beside the executable, else the source tree's)")
      ->type_name("DIR")
      ->check([](const std::string& text) {
        std::error_code ec;
        return fs::is_directory(text, ec) ? std::string() : "no folder at \"" + text + "\"";
      });
}

void AddGameOptions(CLI::App& cli, GameOptions& options) {
  AddAssetsOption(cli, options.assets);
  cli.add_option("--data-dir", options.dataDir, "Where the saved settings live (default: the platform's user-data folder)")
      ->type_name("DIR");
  cli.add_option("--seed", options.seed, "Seed of the game's random numbers")->type_name("N");
  cli.add_option_function<std::string>(
         "--size",
         [&options](const std::string& text) {
           const auto size = ParseSize(text);
           // The check below runs before this callback and has already refused text that does not
           // parse, so size holds a value here.
           options.width = size->width;
           options.height = size->height;
           options.sizeGiven = true;
         },
         "Screen size in pixels (default 1920x1080 headless, 1280x720 in a window)")
      ->type_name("WxH")
      ->check([](const std::string& text) {
        return ParseSize(text) ? std::string()
                               : "expected WIDTHxHEIGHT in pixels, each 1 to " + std::to_string(kMaxScreenSide) +
                                     " (for example 1080x1920), got \"" + text + "\"";
      });
  cli.add_option("--dpi", options.dpi,
                 "Screen density in dots per inch, which sizes what a finger must hit (default: the display's; 160 headless)")
      ->type_name("N")
      ->check([](const std::string& text) {
        char* end = nullptr;
        // strtof stops at the first character it cannot use, so both ends are tested: end equal to
        // the start means no number at all, and a character left at end, as in "160dpi", means
        // trailing text.
        const float value = std::strtof(text.c_str(), &end);
        // Written so that "nan" fails too: no comparison with it holds.
        return end != text.c_str() && *end == '\0' && value >= 40.0f && value <= 1000.0f
                   ? std::string()
                   : "expected dots per inch from 40 to 1000, got \"" + text + "\"";
      });
  cli.add_option("--scene", options.scene, "Start in this scene instead of build index 0")->type_name("NAME");
  cli.add_flag("--headless", options.headless, "No window: a virtual screen, fixed 1/60 s frames, as fast as the CPU allows");
}

}  // namespace bf::app

// bannerfield drive takes pictures of the current frame, headless and in a window, and refuses a
// path it should not write.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/render/image.h"
#include "play_fixture.h"
#include "run_binary.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Runs the built game as a separate process, feeds it commands on its input and reads one JSON
// reply per output line. Drive() builds the arguments and the script, and ExpectFieldPicture()
// loads a written PNG and looks at a few of its pixels. Replies are matched to commands by
// position, so the tests check how many came before they index them. The windowed tests use the
// same commands, but measure time by the clock and so expect lower bounds instead of exact frames.
class DriverScreenshot : public ::testing::Test {
 protected:
  bftest::PlayProject project;

  std::vector<json> Drive(const std::vector<std::string>& commands, const std::vector<std::string>& extra,
                          bftest::ProcessResult* raw = nullptr, bool lastLineEnds = true) {
    // The folder for screenshots is the project's own, so a path from Shot() is inside it and a
    // path beside the project is not.
    std::vector<std::string> args{"drive", "--assets", project.assets().string(), "--data-dir",
                                  project.data().string(), "--scene", "Field", "--screenshot-dir",
                                  project.path().string()};
    // Headless or windowed and the screen's size come from the test.
    args.insert(args.end(), extra.begin(), extra.end());
    std::string script;
    for (const auto& c : commands) script += c + "\n";
    // Drops the final line break, so the last command is ended by the end of the input alone.
    if (!lastLineEnds && !script.empty()) script.pop_back();
    const auto result = bftest::RunBannerfield(args, script);
    if (raw) *raw = result;
    std::vector<json> replies;
    // Parsing without exceptions turns a line that is not JSON into a discarded value. It still
    // takes its place in the list, so the replies after it keep their positions.
    for (const auto& line : result.outLines()) replies.push_back(json::parse(line, nullptr, false));
    return replies;
  }
  std::string Shot(const std::string& name) { return (project.path() / name).string(); }
  json ShotCommand(const std::string& path) { return json{{"op", "screenshot"}, {"path", path}}; }
};

// The picture has the screen's size, shows the scene (green ground) and the interface (the
// blue button in the top-left corner).
void ExpectFieldPicture(const std::string& path, int width, int height) {
  bf::RgbaImage image;
  std::string error;
  // Stops the function when the file cannot be loaded, as the pixels read below would not exist.
  ASSERT_TRUE(bf::LoadPng(path, image, &error)) << error;
  EXPECT_EQ(image.width, width);
  EXPECT_EQ(image.height, height);
  std::set<uint32_t> colours;
  // Four bytes make a pixel. Red, green and blue are packed into one number and the fourth byte is
  // left out, so pixels that differ only in it count as one colour.
  for (size_t i = 0; i + 3 < image.rgba.size(); i += 4)
    colours.insert(uint32_t(image.rgba[i]) << 16 | uint32_t(image.rgba[i + 1]) << 8 | image.rgba[i + 2]);
  EXPECT_GT(colours.size(), 1u) << "a picture of one colour shows nothing";
  // Rows count from the top here, unlike the driver's screen points, so (16, 16) is near the
  // top-left corner.
  const uint8_t* button = image.at(16, 16);  // beside the caption
  EXPECT_GT(button[2], 200) << "the button is blue";
  EXPECT_LT(button[0], 100);
  // Middle of the width, 5 rows above the bottom edge, away from the button. The colours are only
  // compared with each other, so the exact shade does not matter.
  const uint8_t* ground = image.at(width / 2, height - 5);
  EXPECT_GT(ground[1], ground[0]) << "the ground under the camera is green";
  EXPECT_GT(ground[1], ground[2]);
}

struct ShotSize {
  const char* size;
  int width, height;
};
// GoogleTest finds this by the argument's type, so it has to stay in the namespace of ShotSize. It
// prints the size in place of the struct's bytes.
void PrintTo(const ShotSize& c, std::ostream* out) { *out << c.size; }

// Adds the parameter to the same fixture, so the other tests can go on using DriverScreenshot with
// TEST_F.
class HeadlessScreenshot : public DriverScreenshot, public ::testing::WithParamInterface<ShotSize> {};

TEST_P(HeadlessScreenshot, IsAPngOfTheScreensSizeShowingSceneAndInterface) {
  const auto [size, width, height] = GetParam();
  const auto replies = Drive({ShotCommand(Shot("field.png")).dump()}, {"--headless", "--size", size});
  ASSERT_EQ(replies.size(), 1u);
  // The whole reply is compared, so a field added to it would also fail here.
  EXPECT_EQ(replies[0], (json{{"ok", true}, {"path", Shot("field.png")}, {"width", width}, {"height", height}}));
  ExpectFieldPicture(Shot("field.png"), width, height);
}

INSTANTIATE_TEST_SUITE_P(Orientations, HeadlessScreenshot,
                         ::testing::Values(ShotSize{"320x200", 320, 200}, ShotSize{"200x320", 200, 320}),
                         [](const auto& info) {
                           // Gives names such as Landscape320x200 and Portrait200x320. GoogleTest
                           // needs each name to be unique and made of letters, digits and
                           // underscores.
                           return (info.param.width > info.param.height ? "Landscape" : "Portrait") +
                                  std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST_F(DriverScreenshot, APathThatIsNotAPngFileInAWritableFolderIsRefused) {
  // A folder whose name ends in .png, so the name alone passes and the kind of file has to be
  // looked at.
  fs::create_directories(project.path() / "folder.png");
  // The link points at a file that does not exist. Writing through it would create victim.txt,
  // which the last checks look for.
  fs::create_symlink(project.path() / "victim.txt", project.path() / "link.png");
  // The path is a std::string because one entry holds a zero character, where a C string would
  // end.
  const struct {
    std::string path;
    const char* says;
  } refused[] = {
      {Shot("shot.txt"), "must name a .png file"},
      {"", "must name a .png file"},
      {Shot(".png"), "must name a .png file"},
      {Shot("missing/shot.png"), "no folder"},
      {Shot("folder.png"), "is not a file"},
      {Shot("link.png"), "is not a file"},
      {Shot("nul") + std::string(1, '\0') + ".png", "must not hold control characters"},
      {Shot("line\nbreak.png"), "must not hold control characters"},
      {Shot("folder.png/../up.png"), "must not climb out"},
      {(project.path().parent_path() / "outside.png").string(), "is outside the folders screenshots may be written to"},
  };
  std::vector<std::string> commands;
  // dump() escapes the line break and the zero character inside a path, so each command stays on
  // one line of the script.
  for (const auto& c : refused) commands.push_back(ShotCommand(c.path).dump());
  commands.push_back(R"({"op":"screenshot","path":7})");
  commands.push_back(R"({"op":"state"})");
  const auto replies = Drive(commands, {"--headless", "--size", "64x64"});
  // Every line has to be answered, also the refused ones, and the indexes below rely on it.
  ASSERT_EQ(replies.size(), commands.size());
  for (size_t i = 0; i < std::size(refused); ++i) {
    EXPECT_EQ(replies[i]["ok"], false) << refused[i].path;
    EXPECT_NE(replies[i].value("error", "").find(refused[i].says), std::string::npos) << replies[i].dump();
  }
  // Ten paths take replies 0 to 9, so this is reply 10, the one to the command whose path is a
  // number.
  EXPECT_EQ(replies[std::size(refused)]["error"], "\"path\" must be a string, got a number");
  EXPECT_EQ(replies.back()["scene"], "Field") << "the game goes on";
  EXPECT_FALSE(fs::exists(project.path() / "shot.txt"));
  EXPECT_TRUE(fs::is_directory(project.path() / "folder.png"));
  EXPECT_FALSE(fs::exists(project.path() / "victim.txt")) << "the link was not followed";
  EXPECT_FALSE(fs::exists(project.path().parent_path() / "outside.png"));
}

// Without --screenshot-dir an absolute path outside the current and data folders is refused,
// while the data folder takes one; a planted file beside the target is neither followed nor hit.
TEST_F(DriverScreenshot, WithoutTheOptionOnlyTheDataFolderTakesAnAbsolutePath) {
  // The link stands beside the target under the name with .partial added and leads to a file that
  // does not exist, so a write through it would show as victim.txt.
  fs::create_symlink(project.path() / "victim.txt", project.data() / "shot.png.partial");
  const std::vector<std::string> commands = {ShotCommand(Shot("shot.png")).dump(),
                                             ShotCommand((project.data() / "shot.png").string()).dump()};
  // Started directly because Drive() always passes --screenshot-dir.
  const auto result = bftest::RunBannerfield({"drive", "--headless", "--size", "64x64", "--assets",
                                              project.assets().string(), "--data-dir", project.data().string(),
                                              "--scene", "Field"},
                                             commands[0] + "\n" + commands[1] + "\n");
  const auto lines = result.outLines();
  ASSERT_EQ(lines.size(), 2u) << result.err;
  EXPECT_EQ(json::parse(lines[0])["ok"], false) << lines[0];
  EXPECT_EQ(json::parse(lines[1])["ok"], true) << lines[1];
  EXPECT_TRUE(fs::is_regular_file(project.data() / "shot.png"));
  EXPECT_FALSE(fs::exists(project.path() / "victim.txt"));
}

// The fingers through the built game: every bad command gets its error and the game goes on.
TEST_F(DriverScreenshot, InputCommandsThroughTheBuiltGameAnswerEveryLine) {
  // Good and bad commands are mixed, so a bad one that stopped the game or lost its reply would
  // shift all that follow. On a screen 200 high, (16, 184) is 16 pixels from the left and from the
  // top, on the button.
  const std::vector<std::string> commands = {
      R"({"op":"buttons"})",
      R"({"op":"tap","screen":[16, 184]})",
      R"({"op":"tap","screen":[500, 10]})",
      R"({"op":"tap","somewhere":true})",
      R"({"op":"press","action":"Nobody.Home"})",
      R"({"op":"axis","h":0.5,"v":-0.25})",
      R"({"op":"axis","h":0.5})",
      R"({"op":"wait","seconds":0.1})",
  };
  const auto replies = Drive(commands, {"--headless", "--size", "320x200"});
  ASSERT_EQ(replies.size(), commands.size());
  ASSERT_EQ(replies[0]["buttons"].size(), 1u) << replies[0].dump();
  EXPECT_EQ(replies[0]["buttons"][0]["object"], "Canvas/Go");
  // The project was made without an action here. The button is still listed and still takes a tap.
  EXPECT_EQ(replies[0]["buttons"][0]["action"], "") << "a button bound to nothing";
  EXPECT_EQ(replies[1]["ui"], "Canvas/Go");
  EXPECT_EQ(replies[2]["error"], "the point [500,10] is outside the 320x200 screen");
  // Features add their own targets ("cell", ...) after "screen".
  EXPECT_EQ(replies[3]["error"].get<std::string>().rfind("a tap needs a target: \"screen\"", 0), 0u) << replies[3].dump();
  EXPECT_EQ(replies[4]["error"], "no visible button is bound to \"Nobody.Home\"");
  EXPECT_EQ(replies[5], json::parse(R"({"ok":true,"horizontal":0.5,"vertical":-0.25})"));
  EXPECT_EQ(replies[6]["error"], "missing \"v\"");
  EXPECT_EQ(replies[7]["labels"], json::parse(R"({"Caption":"Go!"})"));
  // The tap and the axis that were carried out each ran the frame they arrived in; the refused
  // commands ran none.
  EXPECT_NEAR(replies[7]["time"].get<double>(), 0.1 + 2.0 / 60.0, 1e-6);
}

// A real SDL window on SDL's off-screen video driver: no display needed, the same frame loop.
TEST_F(DriverScreenshot, AWindowedRunAnswersBetweenFramesAndTakesItsPicture) {
  // Set before Drive() starts the game, since SDL reads the variable when it chooses its video
  // driver.
  const bftest::ScopedEnv offscreen("SDL_VIDEODRIVER", "offscreen");
  bftest::ProcessResult raw;
  // Seven commands, with quit as the sixth: it gets its reply, and the state after it does not.
  const auto replies = Drive({R"({"op":"wait","seconds":0.3})", ShotCommand(Shot("window.png")).dump(),
                              R"({"op":"tap","screen":[70, 160]})",
                              R"({"op":"drag","from":[200,100],"to":[260,40],"seconds":0.2})", R"({"op":"state"})",
                              R"({"op":"quit"})", R"({"op":"state"})"},
                             {"--size", "320x200"}, &raw);
  // Where no window can be opened the test is skipped. This comes before the other checks, which
  // would fail for want of replies.
  if (raw.err.find("cannot open a window") != std::string::npos) GTEST_SKIP() << raw.err;
  EXPECT_EQ(raw.exitCode, 0) << raw.err;
  ASSERT_EQ(replies.size(), 6u) << raw.out << raw.err << "nothing is answered after quit";
  EXPECT_GE(replies[0]["unscaledTime"].get<double>(), 0.3) << "a window's wait counts its clock";
  EXPECT_EQ(replies[1]["width"], 320);
  ExpectFieldPicture(Shot("window.png"), 320, 200);
  // The button covers y 130..190 on a screen 200 high, so (70, 160) is its centre.
  EXPECT_EQ(replies[2]["ui"], "Canvas/Go");
  EXPECT_EQ(replies[3]["to"], json::parse("[260.0, 40.0]")) << replies[3].dump();
  // A window's frames follow the clock, so their number varies from run to run and only the least
  // is certain.
  EXPECT_GE(replies[3]["frames"].get<long>(), 2) << "the press's frame and at least one moving";
  EXPECT_GE(replies[4]["unscaledTime"].get<double>() - replies[0]["unscaledTime"].get<double>(), 0.2)
      << "a window's drag takes its time by the clock";
  EXPECT_EQ(replies[5], json::parse(R"({"ok":true})"));
}

TEST_F(DriverScreenshot, AWindowedRunEndsWhenItsInputEnds) {
  const bftest::ScopedEnv offscreen("SDL_VIDEODRIVER", "offscreen");
  bftest::ProcessResult raw;
  // The second command is not JSON and has no line break either, so it shows that the end of the
  // input both completes a line and ends the game after the reply.
  const auto replies = Drive({R"({"op":"state"})", "not json"}, {"--size", "160x120"}, &raw, /*lastLineEnds=*/false);
  if (raw.err.find("cannot open a window") != std::string::npos) GTEST_SKIP() << raw.err;
  EXPECT_EQ(raw.exitCode, 0) << raw.err;
  ASSERT_EQ(replies.size(), 2u) << raw.out;
  EXPECT_EQ(replies[0]["scene"], "Field");
  EXPECT_EQ(replies[1]["ok"], false) << "a last line without a line break is answered too";
}

}  // namespace

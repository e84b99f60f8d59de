// The assets folder's files: read whole through SDL's file streams, found through the folder's
// manifest when it has one (as a phone's package does), or on disk when it has none.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "asset_fixture.h"
#include "platform/assets/asset_files.h"
#include "platform/assets/prefab.h"
#include "platform/render/image.h"
#include "platform/ui/sprite.h"

namespace {

using bf::AssetFiles;

// The message of the AssetError that `read` throws, or "" when it throws none.
template <class F>
std::string ErrorOf(F&& read) {
  // Only AssetError is caught; an exception of another type escapes and fails the test.
  try {
    read();
  } catch (const bf::AssetError& e) {
    return e.what();
  }
  return "";
}

// Bytes a text reader would mangle: a NUL, a lone carriage return, a byte above 127.
const std::string kAwkwardBytes = std::string("head\0\r\n\xff tail", 13);

// Each test runs twice on the same files: with the parameter false the folder is listed from disk,
// with true from a manifest. The expectations are shared, so both ways must give the same answers.
class AssetFilesInBothKinds : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    folder.Write("resources/Deep/Bytes.bin", kAwkwardBytes);
    folder.Write("prefabs/Unit.json", "{}");
    // project.json is listed too because TempAssets writes it in its constructor.
    if (GetParam()) folder.Write(AssetFiles::kManifestName, "prefabs/Unit.json\nproject.json\nresources/Deep/Bytes.bin\n");
  }
  bftest::TempAssets folder;
};

TEST_P(AssetFilesInBothKinds, ReadsTheFileByteForByte) {
  const AssetFiles files(folder.path());
  EXPECT_EQ(files.fromManifest(), GetParam());
  EXPECT_TRUE(files.Exists("resources/Deep/Bytes.bin"));
  EXPECT_EQ(files.Read("resources/Deep/Bytes.bin"), kAwkwardBytes);
  // The list comes back sorted in both kinds, and the manifest itself is not in it.
  EXPECT_EQ(files.files(), (std::vector<std::string>{"prefabs/Unit.json", "project.json", "resources/Deep/Bytes.bin"}));
}

TEST_P(AssetFilesInBothKinds, AMissingFileIsAnErrorNamingIt) {
  const AssetFiles files(folder.path());
  EXPECT_FALSE(files.Exists("prefabs/Ghost.json"));
  const std::string error = ErrorOf([&] { files.Read("prefabs/Ghost.json"); });
  // rfind from position 0 tests only how the message starts, because with a manifest a remark
  // about the manifest follows this text.
  EXPECT_EQ(error.rfind("prefabs/Ghost.json: no such file in the assets folder", 0), 0u) << error;
}

TEST_P(AssetFilesInBothKinds, NamesThatCouldLeaveTheFolderAreRefused) {
  const AssetFiles files(folder.path());
  // The name itself is refused, before any question of what exists: "prefabs/../project.json"
  // would lead to a real file, yet the error must not be "no such file".
  for (const std::string name : {"../project.json", "/etc/hostname", "prefabs/../project.json", "./project.json",
                                 "prefabs\\Unit.json", ""}) {
    EXPECT_FALSE(files.Exists(name)) << name;
    EXPECT_EQ(ErrorOf([&] { files.Read(name); }), name + ": not a name inside the assets folder");
  }
  // The explicit length of 14 keeps the NUL: 12 characters of "project.json", the NUL and the x.
  // Cut at the NUL, the name would match a file that exists.
  const std::string withNul("project.json\0x", 14);
  EXPECT_FALSE(files.Exists(withNul));
  EXPECT_THROW(files.Read(withNul), bf::AssetError);
}

TEST_P(AssetFilesInBothKinds, NamesUnderAFolderAreCutToTheLoadersNames) {
  folder.Write("prefabs/Dialogs/Yes No.json", "{}");
  folder.Write("prefabs/Dialogs.json", "{}");
  folder.Write("prefabs/readme.txt", "");
  folder.Write("prefabs/.json", "");
  // The manifest from SetUp does not list the files just added, so it is written again before the
  // folder is opened.
  if (GetParam())
    folder.Write(AssetFiles::kManifestName,
                 "prefabs/.json\nprefabs/Dialogs.json\nprefabs/Dialogs/Yes No.json\nprefabs/Unit.json\nprefabs/readme.txt\n");
  const AssetFiles files(folder.path());
  // Folder and ending are both cut: "prefabs/Dialogs/Yes No.json" becomes "Dialogs/Yes No".
  // readme.txt has the wrong ending, and ".json" would leave an empty name, so neither appears.
  // Dialogs may be a file and a folder at once.
  EXPECT_EQ(files.NamesUnder("prefabs", ".json"), (std::vector<std::string>{"Dialogs", "Dialogs/Yes No", "Unit"}));
  // A folder that is not there gives an empty list, not an error.
  EXPECT_TRUE(files.NamesUnder("scenes", ".json").empty());
}

INSTANTIATE_TEST_SUITE_P(AssetFiles, AssetFilesInBothKinds, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WithManifest" : "FolderOnly"; });

// A packaged folder answers from its manifest alone: what it leaves out is not there, whatever
// the disk holds, and what it lists but cannot be read is an error naming the file.
TEST(AssetManifest, DecidesWhatThereIs) {
  bftest::TempAssets folder;
  folder.Write("prefabs/Listed.json", R"({"name": "Listed"})");
  folder.Write("prefabs/Unlisted.json", R"({"name": "Unlisted"})");
  folder.Write(AssetFiles::kManifestName, "prefabs/Listed.json\nprefabs/Lost.json\nproject.json\n");
  bf::Engine engine;
  bf::AssetDatabase db(folder.path());

  EXPECT_TRUE(db.Exists("prefabs/Listed.json"));
  EXPECT_NE(db.FindPrefab("Listed"), nullptr);
  EXPECT_FALSE(db.Exists("prefabs/Unlisted.json"));
  EXPECT_EQ(db.FindPrefab("Unlisted"), nullptr);
  EXPECT_EQ(ErrorOf([&] { db.ReadJson("prefabs/Unlisted.json"); }),
            "prefabs/Unlisted.json: no such file in the assets folder (its manifest does not list it)");

  // Exists asks the manifest and not the disk, so a listed file that was never written still
  // counts as there; the loss shows only on reading.
  EXPECT_TRUE(db.Exists("prefabs/Lost.json"));
  const std::string lost = ErrorOf([&] { db.ReadJson("prefabs/Lost.json"); });
  EXPECT_EQ(lost.rfind("prefabs/Lost.json: listed in the assets manifest but cannot be read: ", 0), 0u) << lost;
}

// A folder where the manifest names a file can be opened as a stream but never read whole.
TEST(AssetManifest, AFolderListedAsAFileIsAnErrorNamingIt) {
  bftest::TempAssets folder;
  folder.Write("prefabs/Units/Archer.json", "{}");
  // Writing Archer.json made prefabs/Units a real folder, so the path exists on disk but has no
  // bytes to read.
  folder.Write(AssetFiles::kManifestName, "prefabs/Units\nproject.json\n");
  const AssetFiles files(folder.path());
  const std::string error = ErrorOf([&] { files.Read("prefabs/Units"); });
  EXPECT_EQ(error.rfind("prefabs/Units: listed in the assets manifest but cannot be read: ", 0), 0u) << error;
}

TEST(AssetManifest, AFolderWithoutOneSeesFilesWrittenAfterItOpened) {
  bftest::TempAssets folder;
  // Opened before the file is written: without a manifest, Exists and NamesUnder must look at the
  // disk when called, not at a list taken here.
  const AssetFiles files(folder.path());
  EXPECT_FALSE(files.Exists("scenes/Later.json"));
  folder.Write("scenes/Later.json", "{}");
  EXPECT_TRUE(files.Exists("scenes/Later.json"));
  EXPECT_EQ(files.NamesUnder("scenes", ".json"), std::vector<std::string>{"Later"});
}

struct BadManifest {
  const char* name;
  std::string text;
  std::string error;
};
// GoogleTest finds this overload by the argument's type and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const BadManifest& m, std::ostream* out) { *out << m.name; }

class AssetManifestRefused : public ::testing::TestWithParam<BadManifest> {};

TEST_P(AssetManifestRefused, NamingTheLine) {
  bftest::TempAssets folder;
  folder.Write(AssetFiles::kManifestName, GetParam().text);
  // The manifest is checked while the folder opens, so the constructor throws and no read is
  // needed.
  EXPECT_EQ(ErrorOf([&] { AssetFiles files(folder.path()); }), GetParam().error);
  std::vector<std::string> errors;
  // Passing an error list does not replace the exception: the database adds the message to the
  // list and still throws.
  EXPECT_THROW(bf::AssetDatabase(folder.path(), &errors), bf::AssetError);
  EXPECT_EQ(errors, std::vector<std::string>{GetParam().error});
}

INSTANTIATE_TEST_SUITE_P(
    AssetManifest, AssetManifestRefused,
    ::testing::Values(
        BadManifest{"LeavesTheFolder", "project.json\n../secret.json\n",
                    "manifest.txt: line 2: \"../secret.json\" is not a name inside the assets folder"},
        BadManifest{"AbsolutePath", "/etc/hostname\n", "manifest.txt: line 1: \"/etc/hostname\" is not a name inside the assets folder"},
        BadManifest{"EmptyLine", "project.json\n\nscenes/A.json\n",
                    "manifest.txt: line 2: an empty line (each line names one file)"}),
    [](const auto& info) { return std::string(info.param.name); });

// A manifest that is there but cannot be read stops the folder from opening; it never turns the
// folder into its own list.
TEST(AssetManifest, OneThatCannotBeReadIsAnError) {
  bftest::TempAssets folder;
  // A folder with the manifest's name is there but cannot be read as a file, which brings about
  // the failure without changing permissions.
  std::filesystem::create_directories(folder.path() / AssetFiles::kManifestName);
  const std::string error = ErrorOf([&] { AssetFiles files(folder.path()); });
  EXPECT_EQ(error.rfind("manifest.txt: cannot be read: ", 0), 0u) << error;
}

TEST(AssetManifest, WindowsLineEndsAreRead) {
  bftest::TempAssets folder;
  // The carriage return must go with the line end, or the first name would be "project.json\r" and
  // match no file.
  folder.Write(AssetFiles::kManifestName, "project.json\r\nscenes/A.json\r\n");
  const AssetFiles files(folder.path());
  EXPECT_EQ(files.files(), (std::vector<std::string>{"project.json", "scenes/A.json"}));
}

// Pictures are read through the same list: a sprite the manifest leaves out is missing.
TEST(AssetManifest, SpritesAreFoundThroughIt) {
  bftest::TempAssets folder;
  bf::RgbaImage red;
  red.width = 2;
  red.height = 1;
  // Two pixels of four bytes each, red and opaque: 2 x 1 x 4 = 8 values.
  red.rgba = {255, 0, 0, 255, 255, 0, 0, 255};
  // WritePng is given a full path and does not go through the fixture's Write, so the folder is
  // made first.
  std::filesystem::create_directories(folder.path() / "sprites");
  std::string error;
  ASSERT_TRUE(bf::WritePng((folder.path() / "sprites" / "Listed Red.png").string(), red, &error)) << error;
  ASSERT_TRUE(bf::WritePng((folder.path() / "sprites" / "Unlisted Red.png").string(), red, &error)) << error;
  folder.Write(AssetFiles::kManifestName, "project.json\nsprites/Listed Red.png\n");
  bf::Engine engine;
  const bf::AssetDatabase db(folder.path());

  std::string why;
  const auto listed = bf::SpriteLibrary::Find("Listed Red", &db, &why);
  ASSERT_NE(listed, nullptr) << why;
  // The picture's width of 2 pixels comes back as the sprite's size, which shows that the file was
  // really read.
  EXPECT_EQ(listed->size.x, 2.0f);
  // Both pictures are on disk, so only the manifest can make this one missing.
  EXPECT_EQ(bf::SpriteLibrary::Find("Unlisted Red", &db, &why), nullptr);
  EXPECT_EQ(why, "no sprite named \"Unlisted Red\" (sprites/Unlisted Red.png is missing)");
}

}  // namespace

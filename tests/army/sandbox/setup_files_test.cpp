// Setups kept by name in the user-data folder: only plain names become files there, a saved setup
// loads back as it was, and a damaged file is told with its name without harming the others.
#include <gtest/gtest.h>

#include <ostream>

#include "../../support/temp_folder.h"
#include "../../support/test_name.h"
#include "army/sandbox/sandbox_rules.h"
#include "army/sandbox/sandbox_setup_files.h"
#include "platform/store/store.h"

namespace {

// One name with the answer expected for it; the label only names the test and never reaches the
// code under test.
struct NameCase {
  const char* label;
  std::string name;
  bool safe;
};
// Found by gtest through argument-dependent lookup, so a failed case prints its label instead of
// the raw bytes of the struct.
void PrintTo(const NameCase& c, std::ostream* out) { *out << c.label; }

class SetupNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(SetupNames, OnlyPlainNamesBecomeFiles) { EXPECT_EQ(setup_files::IsSafeName(GetParam().name), GetParam().safe); }

// The lengths 40 and 41 pin the limit from both sides. The nul case passes its length, 5, because
// a string built from the bare literal would stop at the nul and hold just "nul", three ordinary
// letters.
INSTANTIATE_TEST_SUITE_P(
    Names, SetupNames,
    ::testing::Values(NameCase{"slot", "slot-1", true}, NameCase{"words", "My army_2", true},
                      NameCase{"one letter", "A", true}, NameCase{"forty letters", std::string(40, 'x'), true},
                      NameCase{"forty one letters", std::string(41, 'x'), false}, NameCase{"empty", "", false},
                      NameCase{"parent folder", "..", false}, NameCase{"path up", "../settings", false},
                      NameCase{"slash", "a/b", false}, NameCase{"backslash", "a\\b", false},
                      NameCase{"dot file", ".hidden", false}, NameCase{"leading space", " lead", false},
                      NameCase{"leading dash", "-rf", false}, NameCase{"drive letter", "C:army", false},
                      NameCase{"extension", "army.json", false}, NameCase{"nul byte", std::string("nul\0l", 5), false}),
    [](const ::testing::TestParamInfo<NameCase>& info) {
      // gtest accepts only letters, digits and underscores here and needs each name to be unique,
      // so labels with spaces go through TestName.
      return (info.param.safe ? "Safe" : "Refused") + bftest::TestName(info.param.label);
    });

class SetupFilesTest : public ::testing::Test {
 protected:
  // The store must be open on the temporary folder before a test saves, because the setups folder
  // is placed beside the store's own files.
  SetupFilesTest() {
    bf::PlayerPrefs::Open(folder.path());
    rules.kinds = {{"Swordsman", {}, CharacterFaction::Player}, {"Orc Warrior", {}, CharacterFaction::Enemy}};
    rules.minX = -50;
    rules.maxX = 50;
    rules.minZ = -20;
    rules.maxZ = 20;
  }
  // This body runs before the member folder is destroyed, so the store is closed while its folder
  // still exists.
  ~SetupFilesTest() override { bf::PlayerPrefs::Close(); }

  bftest::TempFolder folder{"bf_setups"};
  SandboxRules rules;
};

TEST_F(SetupFilesTest, ASavedSetupLoadsBackBesideTheSavedSettings) {
  SandboxSetup setup;
  setup.battlefield = "Forest";
  setup.seed = 9;
  setup.blocks = {{"Swordsman", 20, 10, 0, 5, 1}, {"Orc Warrior", 7, -10, 3, 0, 2}};
  // Save answers with an error text, and an empty string means success.
  ASSERT_EQ(setup_files::Save(setup, "slot-2"), "");
  EXPECT_EQ(setup_files::Folder(), folder.path() / "setups");
  EXPECT_TRUE(std::filesystem::is_regular_file(folder.path() / "setups" / "slot-2.json"));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "setups" / "slot-2.json.new")) << "no half-written file stays";

  SandboxSetup loaded;
  std::vector<std::string> errors;
  ASSERT_TRUE(setup_files::Load("slot-2", rules, nullptr, loaded, errors)) << (errors.empty() ? "" : errors[0]);
  // Comparing the written text covers each value the format keeps without needing an equality
  // operator on the setup.
  EXPECT_EQ(sandbox_setup::ToText(loaded), sandbox_setup::ToText(setup));

  // One block is left and loaded still holds two from the first load, so a final count of 1 shows
  // both that the file was replaced and that Load does not append to what it is given.
  setup.blocks.pop_back();
  ASSERT_EQ(setup_files::Save(setup, "slot-2"), "") << "a save replaces the slot's setup whole";
  ASSERT_TRUE(setup_files::Load("slot-2", rules, nullptr, loaded, errors));
  EXPECT_EQ(loaded.blocks.size(), 1u);
}

TEST_F(SetupFilesTest, UnsafeNamesAndMissingOrDamagedFilesAreRefusedWithTheirName) {
  EXPECT_NE(setup_files::Save(SandboxSetup{}, "../settings"), "");
  // From the setups folder, "../settings" would land here, one level up.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "settings.json"));

  SandboxSetup loaded;
  std::vector<std::string> errors;
  EXPECT_FALSE(setup_files::Load("slot-3", rules, nullptr, loaded, errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "no setup saved as \"slot-3\"");

  ASSERT_EQ(setup_files::Save(SandboxSetup{}, "slot-1"), "");
  // Written by hand to get past Save. The x of -10 lies within the -50 to 50 bounds, yet it is
  // refused for this kind, which loads at x 10 in the test above.
  folder.Write("setups/slot-3.json", R"({"blocks": [{"kind": "Swordsman", "count": 1, "at": [-10, 0]}]})");
  // Without this, errors[0] could still be the message about the missing file.
  errors.clear();
  EXPECT_FALSE(setup_files::Load("slot-3", rules, nullptr, loaded, errors));
  ASSERT_FALSE(errors.empty());
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves the rest of the message free.
  EXPECT_EQ(errors[0].rfind("setups/slot-3.json: /blocks/0/at: ", 0), 0u) << errors[0];
  EXPECT_TRUE(setup_files::Load("slot-1", rules, nullptr, loaded, errors)) << "the other slots are untouched";
}

// A store in memory has no folder, so Folder is empty and Save answers with a reason instead of
// writing anywhere.
TEST(SetupFilesWithoutAFolder, NothingIsSavedWhenTheSettingsLiveInMemory) {
  bf::PlayerPrefs::OpenInMemory();
  EXPECT_TRUE(setup_files::Folder().empty());
  EXPECT_EQ(setup_files::Save(SandboxSetup{}, "slot-1"), "setups are kept only with a user-data folder");
  bf::PlayerPrefs::Close();
}

}  // namespace

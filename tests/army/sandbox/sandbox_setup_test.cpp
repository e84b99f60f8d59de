// Setups as files hold them: a sound one reads back as written, and every kind of bad setup
// (unknown kinds, counts below one or past the limit, points that are no numbers, blocks that
// reach over the midline or off the field) is refused with the file and the JSON path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "../../support/listed_lines.h"
#include "../../support/test_name.h"
#include "army/sandbox/sandbox_rules.h"
#include "army/sandbox/sandbox_setup.h"

namespace {

// A field from x -50 to 50 and z -20 to 20, split at x 0; one kind a side.
SandboxRules Rules() {
  // With the midline at 0, player kinds must stay on the side of higher x and enemy kinds on the
  // side of lower x. One kind for each is enough to test both halves.
  SandboxRules rules;
  rules.kinds = {{"Swordsman", {}, CharacterFaction::Player}, {"Orc Warrior", {}, CharacterFaction::Enemy}};
  rules.minX = -50;
  rules.maxX = 50;
  rules.minZ = -20;
  rules.maxZ = 20;
  rules.midline = 0;
  return rules;
}

bool Read(const std::string& text, SandboxSetup& setup, std::vector<std::string>& errors) {
  // The text is parsed before the setup reader sees it, so text that is no JSON throws here; the
  // tests for malformed text go through ReadFile and ReadText instead. The name army.json only
  // appears in the errors, and no such file is opened.
  return sandbox_setup::Read(nlohmann::json::parse(text), Rules(), nullptr, "army.json", setup, errors);
}

TEST(SandboxSetup, ASoundSetupReadsBackAsItWasWritten) {
  SandboxSetup setup;
  std::vector<std::string> errors;
  // The first block gives all its fields, while the second leaves out columns and spacing to show
  // what is filled in for them.
  ASSERT_TRUE(Read(R"({"battlefield": "Forest", "seed": 42, "blocks": [
      {"kind": "Swordsman", "count": 12, "at": [10, 5], "columns": 4, "spacing": 2},
      {"kind": "Orc Warrior", "count": 9, "at": [-10, -5]}]})",
                   setup, errors))
      << bftest::ListedLines(errors);
  EXPECT_EQ(setup.battlefield, "Forest");
  EXPECT_EQ(setup.seed, 42u);
  ASSERT_EQ(setup.blocks.size(), 2u);
  // 12 swordsmen and 9 orcs.
  EXPECT_EQ(setup.UnitCount(), 21);
  EXPECT_EQ(setup.blocks[1].spacing, 1.5f) << "the spacing a block gets when the file names none";

  // Reads the written text into a fresh setup, so a field that is lost or changed on the way makes
  // the second text differ from the first.
  SandboxSetup again;
  ASSERT_TRUE(sandbox_setup::Read(nlohmann::json::parse(sandbox_setup::ToText(setup)), Rules(), nullptr, "again.json",
                                  again, errors))
      << bftest::ListedLines(errors);
  EXPECT_EQ(sandbox_setup::ToText(again), sandbox_setup::ToText(setup));
}

// Four columns of twelve units: three rows, 2 apart, centred on the block's point, the first
// row nearest the lower x.
TEST(SandboxSetup, ABlockStandsInRowsAcrossTheFieldAroundItsCentre) {
  // The values are kind, count, x, z, columns and spacing. Ten units in four columns need three
  // rows, since 10 / 4 rounds up. The block is then (3 - 1) × 2 = 4 deep and (4 - 1) × 2 = 6 wide,
  // so it spans x 8 to 12 and z 2 to 8 around the point (10, 5).
  SandboxBlock block{"Swordsman", 10, 10, 5, 4, 2};
  EXPECT_EQ(block.ColumnCount(), 4);
  EXPECT_EQ(block.RowCount(), 3);
  EXPECT_EQ(block.Depth(), 4);
  EXPECT_EQ(block.Width(), 6);
  const auto points = block.Points();
  // The third row has only two units. They fill it from the low z end, at z 2 and 4, and are not
  // centred, so the last point is (12, 4).
  ASSERT_EQ(points.size(), 10u) << "the last row holds what is left";
  EXPECT_EQ(points.front(), bf::Vector2(8, 2));
  EXPECT_EQ(points[3], bf::Vector2(8, 8));
  EXPECT_EQ(points.back(), bf::Vector2(12, 4));

  // Zero columns lets the block choose for itself: the square root of 10, rounded up, gives 4
  // columns, and the 10 units then need 3 rows.
  SandboxBlock square{"Swordsman", 10, 0, 0, 0, 1};
  EXPECT_EQ(square.ColumnCount(), 4) << "without columns a block is as square as its count allows";
  EXPECT_EQ(square.RowCount(), 3);
}

struct BadSetup {
  std::string name;
  std::string text;
  std::string path;  // the JSON path the error names
  std::string what;  // part of the message
};
void PrintTo(const BadSetup& c, std::ostream* out) { *out << c.name; }

class SandboxSetupRefuses : public ::testing::TestWithParam<BadSetup> {};

// One matching line among the errors is enough, so a setup may be reported for other reasons too.
// The match needs the file and path at the very start of the line, which rfind with position 0
// checks, and the expected words somewhere in it.
TEST_P(SandboxSetupRefuses, NamingTheFileAndThePath) {
  SandboxSetup setup;
  std::vector<std::string> errors;
  EXPECT_FALSE(Read(GetParam().text, setup, errors));
  const std::string prefix = "army.json: " + GetParam().path + ": ";
  bool found = false;
  for (const auto& line : errors)
    found = found || (line.rfind(prefix, 0) == 0 && line.find(GetParam().what) != std::string::npos);
  EXPECT_TRUE(found) << "expected \"" << prefix << "..." << GetParam().what << "...\" among\n" << bftest::ListedLines(errors);
}

// Wraps the fields of a single block into a whole setup, so the errors for it are found under
// /blocks/0.
std::string OneBlock(const std::string& fields) { return R"({"blocks": [)" + fields + "]}"; }

// Some values test conversions: 4000000000 does not fit a signed 32-bit int, and 1e300 fits a
// double but not a float, so both must be checked before they are narrowed. The block over the
// midline has its centre on the right side: 100 units make 10 rows, 9 deep at spacing 1, so around
// x 3 they reach from -1.5 to 7.5. TestName turns the descriptions into test names, in which
// GoogleTest allows no spaces.
INSTANTIATE_TEST_SUITE_P(
    BadSetups, SandboxSetupRefuses,
    ::testing::Values(
        BadSetup{"unknown kind", OneBlock(R"({"kind": "Dragon", "count": 1, "at": [10, 0]})"), "/blocks/0/kind",
                 "no unit kind named \"Dragon\""},
        BadSetup{"negative count", OneBlock(R"({"kind": "Swordsman", "count": -5, "at": [10, 0]})"),
                 "/blocks/0/count", "1 to 50000"},
        BadSetup{"no units", OneBlock(R"({"kind": "Swordsman", "count": 0, "at": [10, 0]})"), "/blocks/0/count",
                 "1 to 50000"},
        BadSetup{"fractional count", OneBlock(R"({"kind": "Swordsman", "count": 2.5, "at": [10, 0]})"),
                 "/blocks/0/count", "whole number"},
        BadSetup{"absurd count", OneBlock(R"({"kind": "Swordsman", "count": 4000000000, "at": [10, 0]})"),
                 "/blocks/0/count", "1 to 50000"},
        BadSetup{"NaN as a string", OneBlock(R"({"kind": "Swordsman", "count": 1, "at": ["NaN", 0]})"),
                 "/blocks/0/at/0", "finite number"},
        BadSetup{"null position", OneBlock(R"({"kind": "Swordsman", "count": 1, "at": [10, null]})"),
                 "/blocks/0/at/1", "finite number"},
        BadSetup{"huge position", OneBlock(R"({"kind": "Swordsman", "count": 1, "at": [1e300, 0]})"),
                 "/blocks/0/at/0", "finite number"},
        BadSetup{"position of one number", OneBlock(R"({"kind": "Swordsman", "count": 1, "at": [10]})"),
                 "/blocks/0/at", "[x, z]"},
        BadSetup{"orcs over the midline", OneBlock(R"({"kind": "Orc Warrior", "count": 1, "at": [5, 0]})"),
                 "/blocks/0/at", "beyond the orcs' half"},
        BadSetup{"block reaching over the midline",
                 OneBlock(R"({"kind": "Swordsman", "count": 100, "at": [3, 0], "spacing": 1})"), "/blocks/0/at",
                 "beyond the player's half"},
        BadSetup{"block off the field's side", OneBlock(R"({"kind": "Swordsman", "count": 1, "at": [10, 25]})"),
                 "/blocks/0/at", "z -20 to 20"},
        BadSetup{"spacing too close", OneBlock(R"({"kind": "Swordsman", "count": 1, "at": [10, 0], "spacing": 0.1})"),
                 "/blocks/0/spacing", "0.5 to 10"},
        BadSetup{"unknown block field",
                 OneBlock(R"({"kind": "Swordsman", "count": 1, "at": [10, 0], "colour": "red"})"),
                 "/blocks/0/colour", "unknown field"},
        BadSetup{"no blocks", R"({"battlefield": "Desert"})", "/blocks", "a list of blocks"},
        BadSetup{"negative seed", R"({"seed": -1, "blocks": []})", "/seed", "0 or more"},
        BadSetup{"not an object", R"([1, 2])", "/", "expected a setup"}),
    [](const ::testing::TestParamInfo<BadSetup>& info) { return bftest::TestName(info.param.name); });

// Blocks that each keep the rules may still add up to more than the field takes.
TEST(SandboxSetup, TheBlocksTogetherMayHoldNoMoreThanTheLimit) {
  // The field is widened so that these large blocks fit on their halves. On the usual field they
  // would be refused for their position as well.
  SandboxRules wide = Rules();
  wide.minX = -1000;
  wide.maxX = 1000;
  wide.minZ = -1000;
  wide.maxZ = 1000;
  SandboxSetup setup;
  std::vector<std::string> errors;
  // Each count is within the limit of 50000 by itself, and only the sum, 30000 + 20000 + 1,
  // exceeds it by one.
  const auto j = nlohmann::json::parse(R"({"blocks": [
      {"kind": "Swordsman", "count": 30000, "at": [200, 0]},
      {"kind": "Orc Warrior", "count": 20000, "at": [-200, 0]},
      {"kind": "Orc Warrior", "count": 1, "at": [-500, 0]}]})");
  EXPECT_FALSE(sandbox_setup::Read(j, wide, nullptr, "army.json", setup, errors));
  // The single error names the list and not one of its blocks, since none of them is wrong alone.
  ASSERT_EQ(errors.size(), 1u) << bftest::ListedLines(errors);
  EXPECT_EQ(errors[0], "army.json: /blocks: the blocks hold 50001 units, at most 50000 may take the field");
}

TEST(SandboxSetup, AMalformedFileIsToldWithItsLineAndColumn) {
  // The stream that writes the file is a temporary, so the file is flushed and closed before it is
  // read.
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "bf_sandbox_malformed.json";
  { std::ofstream(file) << "{\"blocks\": [\n  {\"kind\": }\n]}"; }
  SandboxSetup setup;
  std::vector<std::string> errors;
  // The file is read from the temporary folder, but the errors must carry the name given as the
  // second argument.
  EXPECT_FALSE(sandbox_setup::ReadFile(file, "setups/broken.json", Rules(), nullptr, setup, errors));
  // Removed before the first assertion, so a failing test does not leave it behind.
  std::filesystem::remove(file);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("setups/broken.json: /: not valid JSON", 0), 0u) << errors[0];
  EXPECT_NE(errors[0].find("line 2"), std::string::npos) << errors[0];
}

TEST(SandboxSetup, AHostileFileIsRefusedWithoutEndingTheGame) {
  struct Case {
    const char* what;
    std::string text;
    const char* says;
  };
  const Case cases[] = {
      {"nested ten thousand deep", std::string(10000, '[') + std::string(10000, ']'), "nest"},
      {"a number beyond a double", R"({"blocks": [], "seed": 1e400})", "1e400"},
  };
  for (const Case& c : cases) {
    SandboxSetup setup;
    std::vector<std::string> errors;
    // ReadText has to turn the parser's failure into an error line and return false; an exception
    // escaping from it would fail the test.
    EXPECT_FALSE(sandbox_setup::ReadText(c.text, "setups/hostile.json", Rules(), nullptr, setup, errors)) << c.what;
    // Asserted because the lines below read errors[0], which an empty list does not have.
    ASSERT_EQ(errors.size(), 1u) << c.what;
    EXPECT_EQ(errors[0].rfind("setups/hostile.json: /: not valid JSON at line 1:", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(c.says), std::string::npos) << c.what << ": " << errors[0];
  }
}

}  // namespace

// Data files, driver lines and analytics lines are read with limits: too deep a nesting or a
// number beyond a double is one error that says where, never a crash or an escaped exception.
#include <gtest/gtest.h>

#include <string>

#include "asset_fixture.h"
#include "platform/assets/json_text.h"
#include "platform/core/engine.h"

namespace {

struct BadText {
  const char* name;
  std::string text;
  const char* reason;  // the start of the error's reason
  size_t byte;         // where it is found
};
void PrintTo(const BadText& c, std::ostream* out) { *out << c.name; }

class RefusedJsonText : public ::testing::TestWithParam<BadText> {};

TEST_P(RefusedJsonText, IsOneErrorWithItsPlace) {
  const BadText& c = GetParam();
  try {
    bf::ParseJsonText(c.text, 8);
    FAIL() << "accepted " << c.text.substr(0, 60);
  } catch (const bf::JsonTextError& e) {
    EXPECT_EQ(std::string(e.what()).rfind(c.reason, 0), 0u) << e.what();
    EXPECT_EQ(e.byte, c.byte) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    All, RefusedJsonText,
    ::testing::Values(
        BadText{"NumberBeyondADouble", R"({"a": 1e400})", "the number 1e400 is beyond the range of a double", 6},
        BadText{"NegativeNumberBeyondADouble", "[1, -2E+999]", "the number -2E+999 is beyond", 4},
        BadText{"FourHundredDigits", "[" + std::string(400, '9') + "]", "the number 9999", 1},
        BadText{"NestedPastTheLimit", std::string(9, '[') + std::string(9, ']'), "nested deeper than 8 levels", 8},
        BadText{"TenThousandDeep", std::string(10000, '{'), "nested deeper than 8 levels", 8},
        BadText{"Syntax", R"({"a": tru})", "syntax error", 9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonTextLimits, BracketsAndNumbersInsideStringsAndTinyNumbersAreFine) {
  const auto value = bf::ParseJsonText(R"({"s": "[[[[[[[[[[ 1e400 \" {{{{{{{{{", "tiny": 1e-400, "big": 1e308})", 2);
  EXPECT_EQ(value["s"], "[[[[[[[[[[ 1e400 \" {{{{{{{{{");
  EXPECT_EQ(value["tiny"], 0.0);
  EXPECT_EQ(bf::ParseJsonText(std::string(8, '[') + std::string(8, ']'), 8).size(), 1u) << "exactly the limit";
}

// A data file names the file, the line and the column.
TEST(JsonTextLimits, AnAssetFileOutOfRangeOrTooDeepNamesFileLineAndColumn) {
  bftest::AssetEngine assets;
  assets.files.Write("scenes/Big.json", "{\"objects\": [\n  {\"position\": [1e400, 0, 0]}]}");
  assets.files.Write("scenes/Deep.json", std::string(10000, '[') + std::string(10000, ']'));
  assets.install();
  try {
    assets.db->ReadJson("scenes/Big.json");
    FAIL();
  } catch (const bf::AssetError& e) {
    EXPECT_STREQ(e.what(), "scenes/Big.json:2:17: malformed JSON: the number 1e400 is beyond the range of a double");
  }
  try {
    assets.db->ReadJson("scenes/Deep.json");
    FAIL();
  } catch (const bf::AssetError& e) {
    EXPECT_STREQ(e.what(), "scenes/Deep.json:1:65: malformed JSON: nested deeper than 64 levels");
  }
}

}  // namespace

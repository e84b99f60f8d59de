// The service layer through the built game: the driver's "ads" and "analytics" commands over a
// pipe, and bannerfield analytics-report over what a run recorded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../app/run_binary.h"
#include "../platform/store/store_fixture.h"

namespace {

using nlohmann::json;

// Gives each test a temporary data folder of its own. The driven game and analytics-report are
// both pointed at it, which is how a report gets to read what a run recorded.
class ServiceCommands : public ::testing::Test {
 protected:
  bftest::TempFolder data;

  // Runs the game once from start to end, feeding it one command per line and parsing each line of
  // its output as a JSON reply. The tests rely on replies coming back in the order of the
  // commands; an output line that isn't JSON makes the parse throw and fails the test.
  std::vector<json> Drive(const std::vector<std::string>& commands) {
    std::string script;
    for (const auto& c : commands) script += c + "\n";
    const auto result = bftest::RunBannerfield(
        {"drive", "--headless", "--assets", BF_SOURCE_ASSETS_DIR, "--data-dir", data.path().string()}, script);
    // A fatal ASSERT can't be used in a function that returns a value, so callers check the number
    // of replies themselves before indexing.
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::vector<json> replies;
    for (const auto& line : result.outLines()) replies.push_back(json::parse(line));
    return replies;
  }
};

TEST_F(ServiceCommands, AdsConfiguresTheNetworkAndABadSettingIsRefusedWithoutEndingTheGame) {
  // A good change, a bad one, then a plain query. The third reply shows both that the game
  // outlived the refusal and which settings are in force.
  const auto replies = Drive({
      R"({"op":"ads","set":{"fill":{"rewarded":0},"rewarded":"close","adSeconds":3}})",
      R"({"op":"ads","set":{"fill":2}})",
      R"({"op":"ads"})",
  });
  ASSERT_EQ(replies.size(), 3u);
  EXPECT_EQ(replies[0]["ok"], true);
  EXPECT_EQ(replies[0]["settings"]["fill"]["rewarded"], 0.0);
  EXPECT_EQ(replies[0]["settings"]["rewarded"], "close");
  EXPECT_EQ(replies[1]["ok"], false);
  EXPECT_NE(replies[1]["error"].get<std::string>().find("fill"), std::string::npos);
  EXPECT_EQ(replies[2]["settings"], replies[0]["settings"]) << "the refused change left everything as it was";
}

TEST_F(ServiceCommands, ALaterRunWithConsentRecordsAnalyticsThatTheReportSumsUp) {
  const auto replies = Drive({
      R"({"op":"prefs","set":{"START_POLICY_SHOWN":1,"HAS_CONSENT":1}})",
      R"({"op":"waitFor","until":"scene:Menu","timeout":30})",
      R"({"op":"wait","seconds":3})",
      R"({"op":"ads"})",
      R"({"op":"analytics"})",
  });
  ASSERT_EQ(replies.size(), 5u);
  EXPECT_EQ(replies[1]["met"], true);
  EXPECT_EQ(replies[3]["initialized"], true);
  EXPECT_EQ(replies[3]["banners"]["house-banner"]["visible"], true) << "the banner shows when it loads";
  const auto& events = replies[4]["events"];
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events[0]["kind"], "sessionStart");
  // Counted from the events the game itself returned, to be held against the figure the report
  // works out from the log file.
  int bannerShows = 0;
  for (const auto& e : events)
    if (e["kind"] == "ad" && e["fields"]["adType"] == "banner" && e["fields"]["action"] == "show") ++bannerShows;
  EXPECT_GE(bannerShows, 1);

  // Adds a broken line once the game has ended. The report must still succeed and keep its
  // figures, listing this line as its single problem.
  std::ofstream(data.path() / "analytics.jsonl", std::ios::app) << "not an event\n";
  const auto report = bftest::RunBannerfield({"analytics-report", "--data-dir", data.path().string(), "--json"});
  ASSERT_EQ(report.exitCode, 0) << report.err;
  const json figures = json::parse(report.out);
  EXPECT_EQ(figures["ads"][0]["adType"], "banner");
  EXPECT_EQ(figures["ads"][0]["shows"], bannerShows);
  ASSERT_EQ(figures["problems"].size(), 1u);
  EXPECT_NE(report.err.find("analytics.jsonl:" + std::to_string(events.size() + 1) + ": "), std::string::npos)
      << report.err;
}

TEST_F(ServiceCommands, TheReportRefusesAFolderThatIsNotThere) {
  // The fixture makes the data folder but not this one inside it. The refusal must be a single
  // error line that names the path.
  const auto report = bftest::RunBannerfield({"analytics-report", "--data-dir", (data.path() / "missing").string()});
  EXPECT_NE(report.exitCode, 0);
  ASSERT_EQ(report.errLines().size(), 1u) << report.err;
  EXPECT_NE(report.err.find("missing"), std::string::npos);
}

// A folder where the log should be would otherwise read as a log with no events: figures of zero
// that look real. The report names it and fails, in either output form.
TEST_F(ServiceCommands, TheReportFailsWhenAFolderStandsInPlaceOfTheLog) {
  std::filesystem::create_directory(data.path() / "analytics.jsonl");
  // Both forms are run because a JSON report of zeros would mislead a script just as the plain one
  // would mislead a reader.
  for (const bool asJson : {false, true}) {
    std::vector<std::string> args = {"analytics-report", "--data-dir", data.path().string()};
    if (asJson) args.push_back("--json");
    const auto report = bftest::RunBannerfield(args);
    EXPECT_EQ(report.exitCode, 1) << report.err;
    EXPECT_EQ(report.out, "") << "no figures are printed";
    ASSERT_EQ(report.errLines().size(), 1u) << report.err;
    EXPECT_NE(report.err.find((data.path() / "analytics.jsonl").string() + ": not a file"), std::string::npos) << report.err;
  }
}

// A data folder where no run has recorded anything yet is an empty report, not a failure.
TEST_F(ServiceCommands, TheReportOfAFolderWithoutALogIsEmptyAndSucceeds) {
  // The fixture's folder exists but is empty, unlike the missing folder above. The remark about it
  // goes to the error stream, so the output remains JSON that parses, with an event count of 0.
  const auto report = bftest::RunBannerfield({"analytics-report", "--data-dir", data.path().string(), "--json"});
  EXPECT_EQ(report.exitCode, 0) << report.err;
  EXPECT_EQ(json::parse(report.out)["events"], 0);
  EXPECT_NE(report.err.find("no analytics recorded yet"), std::string::npos) << report.err;
}

}  // namespace

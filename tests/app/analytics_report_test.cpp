/*
 * Feeds hand-built log lines to the analytics report reader and checks its counts, its list of
 * problems and its text and JSON output. Progression() and Ad() each yield one whole line with its
 * newline, so a test builds a log by joining them. Read() parses that log under the name
 * analytics.jsonl, which the problem messages then quote. Only the last test goes through a file
 * path, and there the file is meant to be absent.
 */
#include "app/analytics_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace {

// The arguments are pasted in without escaping, so they must hold no quotes or backslashes.
std::string Progression(const std::string& status, const std::string& level, const std::string& session = "s1") {
  return R"({"time":1,"session":")" + session + R"(","kind":"progression","fields":{"status":")" + status +
         R"(","progression":")" + level + R"("}})" + "\n";
}

std::string Ad(const std::string& action, const std::string& type, const std::string& sdk = "kivads") {
  return R"({"time":1,"session":"s1","kind":"ad","fields":{"action":")" + action + R"(","adType":")" + type +
         R"(","sdk":")" + sdk + R"(","placement":"u"}})" + "\n";
}

bf::AnalyticsReport Read(const std::string& text) {
  std::istringstream in(text);
  return bf::ReadAnalyticsReport(in, "analytics.jsonl");
}

TEST(AnalyticsReport, CountsTheLevelFunnelInLevelOrder) {
  // "Level 10" comes first in the input and would also sort before "Level 2" as plain text, so the
  // expected order proves that levels are sorted by number. Level 2 is started in both sessions,
  // failed in s1 and completed in s2, which gives 2, 1, 1.
  const auto report = Read(Progression("start", "Level 10") + Progression("start", "Level 2") +
                           Progression("fail", "Level 2") + Progression("start", "Level 2", "s2") +
                           Progression("complete", "Level 2", "s2") + Progression("start", "Level 1") +
                           Progression("complete", "Level 1") + Progression("fail", "Level 10"));
  // Fatal on a mismatch, because the loop below indexes the levels without a check of its own.
  ASSERT_EQ(report.levels.size(), 3u);
  const std::vector<std::tuple<std::string, int, int, int>> expected = {
      {"Level 1", 1, 1, 0}, {"Level 2", 2, 1, 1}, {"Level 10", 1, 0, 1}};
  for (size_t i = 0; i < expected.size(); ++i) {
    const auto& [level, starts, completes, fails] = expected[i];
    EXPECT_EQ(report.levels[i].level, level);
    EXPECT_EQ(report.levels[i].starts, starts) << level;
    EXPECT_EQ(report.levels[i].completes, completes) << level;
    EXPECT_EQ(report.levels[i].fails, fails) << level;
  }
  EXPECT_EQ(report.events, 8);
  EXPECT_EQ(report.sessions, 2);
  EXPECT_TRUE(report.problems.empty());
}

// A "clicked" counts as a request, so the rewarded video's two clicks, one show, one failed show
// and one reward give 2, 1, 1, 1.
TEST(AnalyticsReport, CountsAdFiguresPerType) {
  const auto report = Read(Ad("clicked", "rewardedVideo") + Ad("show", "rewardedVideo") +
                           Ad("rewardReceived", "rewardedVideo") + Ad("clicked", "rewardedVideo") +
                           Ad("failedShow", "rewardedVideo") + Ad("clicked", "offerWall") +
                           Ad("failedShow", "offerWall") + Ad("clicked", "interstitial"));
  ASSERT_GE(report.ads.size(), 4u);
  // The rows keep a fixed order whatever the log holds: banner, interstitial, rewarded video,
  // offer wall. The banner has its row here although no line mentions it.
  EXPECT_EQ(report.ads[0].adType, "banner");
  EXPECT_EQ(report.ads[0].requests, 0);
  const auto& rewarded = report.ads[2];
  EXPECT_EQ(rewarded.adType, "rewardedVideo");
  EXPECT_EQ(rewarded.requests, 2);
  EXPECT_EQ(rewarded.shows, 1);
  EXPECT_EQ(rewarded.failures, 1);
  EXPECT_EQ(rewarded.rewards, 1);
  EXPECT_EQ(report.ads[3].failures, 1);
  EXPECT_EQ(report.ads[1].requests, 1);
}

TEST(AnalyticsReport, OlderLogsNamingTheAdSdkMaxCountTogetherWithNewerOnes) {
  // A log kept across an update holds lines of both names for the same ad SDK.
  const auto report = Read(Ad("clicked", "banner", "max") + Ad("show", "banner", "max") +
                           Ad("rewardReceived", "rewardedVideo", "max") + Ad("clicked", "banner") +
                           Ad("failedShow", "banner") + Ad("rewardReceived", "rewardedVideo"));
  // Neither name may be treated as a problem. The banner's two requests are one from each name,
  // while its show comes from "max" and its failure from "kivads".
  EXPECT_TRUE(report.problems.empty());
  EXPECT_EQ(report.events, 6);
  ASSERT_EQ(report.ads.size(), 4u) << "no row of its own for either name";
  EXPECT_EQ(report.ads[0].adType, "banner");
  EXPECT_EQ(report.ads[0].requests, 2);
  EXPECT_EQ(report.ads[0].shows, 1);
  EXPECT_EQ(report.ads[0].failures, 1);
  EXPECT_EQ(report.ads[2].adType, "rewardedVideo");
  EXPECT_EQ(report.ads[2].rewards, 2);
}

TEST(AnalyticsReport, BadLinesAreNamedByNumberAndSkipped) {
  const auto report = Read(Progression("start", "Level 1") + "{not json\n" + "\n" + R"({"fields":{}})" + "\n" +
                           Progression("finish", "Level 1") + Progression("complete", "Level 1"));
  ASSERT_EQ(report.problems.size(), 3u);
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(report.problems[0].rfind("analytics.jsonl:2: ", 0), 0u) << report.problems[0];
  EXPECT_EQ(report.problems[1].rfind("analytics.jsonl:4: ", 0), 0u) << report.problems[1];
  EXPECT_EQ(report.problems[2].rfind("analytics.jsonl:5: ", 0), 0u) << report.problems[2];
  ASSERT_EQ(report.levels.size(), 1u);
  EXPECT_EQ(report.levels[0].starts, 1);
  EXPECT_EQ(report.levels[0].completes, 1);
  EXPECT_EQ(report.events, 2);
}

// The byte 0xE2 opens a three-byte UTF-8 sequence, but a quote follows it, so the line cannot be
// parsed.
TEST(AnalyticsReport, ALineThatIsNotUtf8IsNamedAndTheJsonStillPrints) {
  // The parser's message quotes the bad byte it read; the JSON text shows it as U+FFFD.
  const bf::AnalyticsReport report = Read(std::string("{\"kind\":\"banne\xe2\"}\n"));
  ASSERT_EQ(report.problems.size(), 1u);
  std::string text;
  // By default nlohmann::json throws when it dumps a string that is not valid UTF-8, so the
  // report's writer has to replace the bad byte.
  ASSERT_NO_THROW(text = bf::AnalyticsReportJsonText(report));
  EXPECT_NE(text.find("analytics.jsonl:1"), std::string::npos) << text;
  EXPECT_NE(text.find("\xef\xbf\xbd"), std::string::npos) << "the byte shows as the replacement character";
}

TEST(AnalyticsReport, TextAndJsonCarryTheSameFigures) {
  const auto report = Read(Progression("start", "Level 1") + Ad("clicked", "banner"));
  const std::string text = bf::FormatAnalyticsReport(report);
  EXPECT_NE(text.find("Level 1"), std::string::npos) << text;
  EXPECT_NE(text.find("banner"), std::string::npos) << text;
  const auto j = bf::AnalyticsReportToJson(report);
  EXPECT_EQ(j["levels"][0]["level"], "Level 1");
  EXPECT_EQ(j["levels"][0]["starts"], 1);
  EXPECT_EQ(j["ads"][0]["adType"], "banner");
  EXPECT_EQ(j["ads"][0]["requests"], 1);
}

// A missing log is reported as a problem in the result, not thrown.
TEST(AnalyticsReport, AMissingFileIsAnEmptyReportThatSaysSo) {
  const auto report =
      bf::ReadAnalyticsReportFile(std::filesystem::temp_directory_path() / "bf_no_such_folder" / "analytics.jsonl");
  EXPECT_EQ(report.events, 0);
  ASSERT_EQ(report.problems.size(), 1u);
  EXPECT_NE(report.problems[0].find("no analytics recorded yet"), std::string::npos);
}

}  // namespace

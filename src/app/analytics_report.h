#pragma once
// The analytics report: reads analytics.jsonl (one JSON event per line, as the in-process
// analytics SDK writes it) and sums up the level funnel (starts, completes and fails per level)
// and the ad figures (requests, shows, failures and rewards per ad type). A line that cannot be
// read is reported with its line number and skipped; the rest still counts.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bf {

struct LevelFunnelRow {
  std::string level;  // "Level 3"
  int starts = 0;
  int completes = 0;
  int fails = 0;
};

struct AdFiguresRow {
  std::string adType;  // "banner", "interstitial", "rewardedVideo", "offerWall"
  int requests = 0;
  int shows = 0;
  int failures = 0;
  int rewards = 0;
};

struct AnalyticsReport {
  std::vector<LevelFunnelRow> levels;  // by level number
  std::vector<AdFiguresRow> ads;       // banner, interstitial, rewarded video, offer wall, then others
  int events = 0;                      // lines read as events
  int sessions = 0;                    // distinct sessions among them
  std::vector<std::string> problems;   // "analytics.jsonl:7: …", one per skipped line
  // False when something stands in the file's place that cannot be read as a file (a folder):
  // the figures would be a silent zero, so the command fails instead.
  bool readable = true;
};

// `source` names the file in the problem lines.
AnalyticsReport ReadAnalyticsReport(std::istream& in, const std::string& source);
// A missing file is an empty report with one problem line saying so; a folder or other
// non-file in its place is the same, marked unreadable.
AnalyticsReport ReadAnalyticsReportFile(const std::filesystem::path& file);

std::string FormatAnalyticsReport(const AnalyticsReport& report);
nlohmann::json AnalyticsReportToJson(const AnalyticsReport& report);
// The report as JSON text. Bytes that are not UTF-8 (a damaged log, or a message cut inside a
// character) print as U+FFFD instead of ending the command.
std::string AnalyticsReportJsonText(const AnalyticsReport& report, int indent = 2);

}  // namespace bf

/*
 * Turns a log of analytics events, one JSON object per line, into level and ad figures, and writes
 * them as a text table or as JSON. ReadAnalyticsReportFile checks the path and hands the stream to
 * ReadAnalyticsReport, which gathers rows in maps keyed by level and ad type and then puts them in
 * display order. A bad line is recorded as a problem and skipped while reading goes on. Both
 * writers work from the finished report alone; the problems appear only in the JSON, and the
 * readable flag in neither.
 */
#include "app/analytics_report.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <istream>
#include <map>
#include <set>
#include <sstream>

#include "platform/assets/json_text.h"

namespace bf {
namespace {

const std::vector<std::string>& KnownAdTypes() {
  static const std::vector<std::string> types = {"banner", "interstitial", "rewardedVideo", "offerWall"};
  return types;
}

// "Level 12" sorts after "Level 9"; names without a number come last, by name.
bool LevelBefore(const std::string& a, const std::string& b) {
  // Gives the number after "Level ", or -1 when the rest is empty or not all digits. The limit is
  // tested before each digit is added, so n stays at or below 1,000,000,009 and fits a 32-bit
  // long.
  auto number = [](const std::string& s) -> long {
    const std::string prefix = "Level ";
    if (s.rfind(prefix, 0) != 0 || s.size() == prefix.size()) return -1;
    long n = 0;
    for (size_t i = prefix.size(); i < s.size(); ++i) {
      if (s[i] < '0' || s[i] > '9' || n > 100000000) return -1;
      n = n * 10 + (s[i] - '0');
    }
    return n;
  };
  const long na = number(a), nb = number(b);
  // A numbered level goes before an unnumbered one. Equal numbers, as in "Level 9" and "Level 09",
  // fall through to the names, which keeps the order strict for std::sort.
  if ((na < 0) != (nb < 0)) return na >= 0;
  if (na != nb) return na < nb;
  return a < b;
}

std::string StringField(const nlohmann::json& fields, const char* key) {
  auto it = fields.find(key);
  return (it != fields.end() && it->is_string()) ? it->get<std::string>() : std::string();
}

}  // namespace

AnalyticsReport ReadAnalyticsReport(std::istream& in, const std::string& source) {
  AnalyticsReport report;
  std::map<std::string, LevelFunnelRow> levels;
  std::map<std::string, AdFiguresRow> ads;
  std::set<std::string> sessions;
  std::string line;
  int number = 0;
  auto problem = [&](const std::string& what) {
    report.problems.push_back(source + ":" + std::to_string(number) + ": " + what + "; line skipped");
  };
  while (std::getline(in, line)) {
    ++number;
    // ReadAnalyticsReportFile opens the file in binary, so the carriage return of a CRLF ending
    // can arrive as part of the line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    nlohmann::json event;
    try {
      event = ParseJsonText(line, json_limits::kAnalyticsLineDepth);
    } catch (const JsonTextError& e) {
      problem(std::string("not a JSON object (column ") + std::to_string(e.byte + 1) + ": " + e.what() + ")");
      continue;
    }
    // The order matters: operator[] throws on an array or a number and would insert a missing key,
    // so both checks come before it.
    if (!event.is_object() || !event.contains("kind") || !event["kind"].is_string()) {
      problem("no \"kind\"");
      continue;
    }
    const nlohmann::json fields = event.value("fields", nlohmann::json::object());
    if (!fields.is_object()) {
      problem("\"fields\" is not an object");
      continue;
    }
    const std::string kind = event["kind"].get<std::string>();
    if (kind == "progression") {
      const std::string status = StringField(fields, "status");
      const std::string level = StringField(fields, "progression");
      if (level.empty() || (status != "start" && status != "complete" && status != "fail")) {
        problem("a progression needs a status (start, complete, fail) and a level");
        continue;
      }
      // Rows are made only after the checks, so a rejected line leaves no empty row behind.
      LevelFunnelRow& row = levels[level];
      row.level = level;
      (status == "start" ? row.starts : status == "complete" ? row.completes : row.fails)++;
    } else if (kind == "ad") {
      // The ad-SDK field is left unread on purpose: older logs name the ad SDK "max", newer ones
      // "kivads", and both are the same SDK, so their figures add up in one row per ad type.
      const std::string action = StringField(fields, "action");
      const std::string type = StringField(fields, "adType");
      if (type.empty() || (action != "clicked" && action != "show" && action != "failedShow" &&
                           action != "rewardReceived")) {
        problem("an ad event needs an action (clicked, show, failedShow, rewardReceived) and an ad type");
        continue;
      }
      AdFiguresRow& row = ads[type];
      row.adType = type;
      // A "clicked" event counts as a request. The last else can only be "rewardReceived", since
      // the check above lets just four actions through.
      if (action == "clicked") row.requests++;
      else if (action == "show") row.shows++;
      else if (action == "failedShow") row.failures++;
      else row.rewards++;
    }
    // Valid events of other kinds are counted here too; one without a session still counts as an
    // event.
    ++report.events;
    if (auto s = event.find("session"); s != event.end() && s->is_string()) sessions.insert(s->get<std::string>());
  }
  report.sessions = static_cast<int>(sessions.size());
  for (auto& [name, row] : levels) report.levels.push_back(row);
  // The map yields text order, with "Level 12" ahead of "Level 9".
  std::sort(report.levels.begin(), report.levels.end(),
            [](const LevelFunnelRow& a, const LevelFunnelRow& b) { return LevelBefore(a.level, b.level); });
  // Each known ad type gets a row even without events; other types follow in name order.
  for (const auto& type : KnownAdTypes()) {
    AdFiguresRow row;
    row.adType = type;
    if (auto it = ads.find(type); it != ads.end()) row = it->second;
    report.ads.push_back(row);
  }
  for (auto& [type, row] : ads)
    if (std::find(KnownAdTypes().begin(), KnownAdTypes().end(), type) == KnownAdTypes().end()) report.ads.push_back(row);
  return report;
}

AnalyticsReport ReadAnalyticsReportFile(const std::filesystem::path& file) {
  std::error_code ec;
  // On Linux a folder can be opened as an ifstream and then yields no lines, so without this check
  // it would pass for an empty log.
  if (std::filesystem::exists(file, ec) && !std::filesystem::is_regular_file(file, ec)) {
    AnalyticsReport unreadable;
    unreadable.readable = false;
    unreadable.problems.push_back(file.string() + ": not a file (a folder or something else stands in its place)");
    return unreadable;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    // Reading from the failed stream yields no lines but still builds the usual report, with its
    // rows for the known ad types.
    AnalyticsReport empty = ReadAnalyticsReport(in, file.filename().string());
    empty.problems.push_back(file.string() + ": no analytics recorded yet (the file is missing or cannot be read)");
    return empty;
  }
  return ReadAnalyticsReport(in, file.filename().string());
}

std::string FormatAnalyticsReport(const AnalyticsReport& report) {
  std::ostringstream out;
  char row[160];
  out << "Events: " << report.events << " in " << report.sessions << (report.sessions == 1 ? " session" : " sessions")
      << "\n\nLevel funnel\n";
  std::snprintf(row, sizeof row, "  %-16s %8s %10s %8s\n", "level", "starts", "completes", "fails");
  out << row;
  if (report.levels.empty()) out << "  (no levels played)\n";
  for (const auto& l : report.levels) {
    std::snprintf(row, sizeof row, "  %-16s %8d %10d %8d\n", l.level.c_str(), l.starts, l.completes, l.fails);
    out << row;
  }
  out << "\nAds\n";
  std::snprintf(row, sizeof row, "  %-16s %8s %8s %8s %8s\n", "type", "requests", "shows", "failures", "rewards");
  out << row;
  for (const auto& a : report.ads) {
    std::snprintf(row, sizeof row, "  %-16s %8d %8d %8d %8d\n", a.adType.c_str(), a.requests, a.shows, a.failures,
                  a.rewards);
    out << row;
  }
  return out.str();
}

nlohmann::json AnalyticsReportToJson(const AnalyticsReport& report) {
  // Created as an array so that a report without levels gives [] and not null.
  nlohmann::json levels = nlohmann::json::array();
  for (const auto& l : report.levels)
    levels.push_back({{"level", l.level}, {"starts", l.starts}, {"completes", l.completes}, {"fails", l.fails}});
  nlohmann::json ads = nlohmann::json::array();
  for (const auto& a : report.ads)
    ads.push_back({{"adType", a.adType},
                   {"requests", a.requests},
                   {"shows", a.shows},
                   {"failures", a.failures},
                   {"rewards", a.rewards}});
  return {{"events", report.events},
          {"sessions", report.sessions},
          {"levels", levels},
          {"ads", ads},
          {"problems", report.problems}};
}

std::string AnalyticsReportJsonText(const AnalyticsReport& report, int indent) {
  // Without the replace handler, dump throws on invalid UTF-8, which a file name quoted in the
  // problems could contain.
  return AnalyticsReportToJson(report).dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace bf

#include <sstream>

#include "app/analytics_report.h"
#include "fuzz_entries.h"

namespace bf::fuzz {

void FeedAnalyticsReport(std::string_view input) {
  std::istringstream in{std::string(input)};
  const AnalyticsReport report = ReadAnalyticsReport(in, "analytics.jsonl");
  // Both ways of printing it, as `analytics-report` and `analytics-report --json` do.
  FormatAnalyticsReport(report);
  AnalyticsReportJsonText(report);
}

}  // namespace bf::fuzz

// bannerfield analytics-report: the level funnel and the ad figures of the events recorded in
// the user-data folder.
#include <iostream>
#include <memory>

#include "app/analytics_report.h"
#include "app/command.h"
#include "platform/store/store.h"
#include "services/sdk/analytics_sdk.h"

namespace bf::app {
namespace {

// Resolves the data folder, reads its event log into a report and prints that report on standard
// output as text or JSON. Problem lines go to standard error, so redirected output holds the
// report alone.
struct ReportOptions {
  std::filesystem::path dataDir;
  bool json = false;
};

int Report(const ReportOptions& options) {
  const std::filesystem::path folder = options.dataDir.empty() ? PlayerPrefs::DefaultFolder() : options.dataDir;
  if (folder.empty()) {
    PrintError("no user-data folder on this platform; name one with --data-dir");
    return kExitFailure;
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    PrintError("--data-dir " + folder.string() + ": not a folder");
    return kExitFailure;
  }
  const AnalyticsReport report = ReadAnalyticsReportFile(folder / sdk::AnalyticsService::kLogFileName);
  for (const auto& problem : report.problems) std::cerr << problem << '\n';
  std::cerr.flush();
  // Skipped lines alone do not fail the command: a missing log still prints an empty report and
  // returns 0, while a folder in the log's place ends here with nothing on standard output.
  if (!report.readable) return kExitFailure;
  if (options.json) std::cout << AnalyticsReportJsonText(report) << std::endl;
  else std::cout << FormatAnalyticsReport(report) << std::flush;
  return 0;
}

const CommandRegistration kAnalyticsReport(
    {"analytics-report", "Print the level funnel and the ad figures of the recorded analytics events",
     [](CLI::App& cli) -> CommandRun {
       // The parser writes into these fields after this lambda has returned, so they live on the
       // heap and the returned closure shares their ownership.
       auto options = std::make_shared<ReportOptions>();
       cli.add_option("--data-dir", options->dataDir,
                      "The user-data folder holding analytics.jsonl (default: the game's own)");
       cli.add_flag("--json", options->json, "Print the report as JSON");
       return [options] { return Report(*options); };
     }});

}  // namespace
}  // namespace bf::app

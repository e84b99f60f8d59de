#pragma once
// The fuzz targets: each feeds one input of arbitrary bytes through one reader of outside data,
// the way the game reads it. The same functions run under libFuzzer (fuzz/) and in the test
// suite, which replays every kept input (tests/fuzz/<name>/corpus and regressions) through them.
// An entry never throws for bad input: a reader that throws where it should report is a finding.
#include <string>
#include <string_view>
#include <vector>

namespace bf::fuzz {

using Entry = void (*)(std::string_view input);

struct Target {
  const char* name;  // also the folder of its inputs under tests/fuzz/
  Entry feed;
};

// First byte: which file the rest is ('p' project.json, 's' a scene, 't' a template, anything
// else a data asset); it is read through the same loader the game and `validate` use.
void FeedAssetFile(std::string_view input);
// A whole assets folder packed as "@@ relative/path\n" headers each followed by the file's text;
// `validate` reads it.
void FeedAssetFolder(std::string_view input);
// One template (a JSON node): built as `validate` builds it, then, when it builds cleanly, placed
// in a live battle scene so the creation hooks of its components run, and a few frames played.
void FeedTemplate(std::string_view input);
// Driver lines, one command a line, answered by the real dispatcher on a live headless game.
void FeedDriverLines(std::string_view input);
// analytics.jsonl, read by the analytics report.
void FeedAnalyticsReport(std::string_view input);
// ads.json, read by the ad network.
void FeedAdsConfig(std::string_view input);
// settings.db, opened by the saved-settings store, read, written and opened again.
void FeedSettingsStore(std::string_view input);

const std::vector<Target>& Targets();
const Target* FindTarget(std::string_view name);

}  // namespace bf::fuzz

#pragma once
// JSON text read with limits. The JSON library parses nesting of any depth and turns a number
// beyond the range of a double into an exception with no position; data files, driver lines and
// analytics lines come from outside, so every reader goes through here and gets one error that
// says where the text went wrong.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace bf {

// How deep objects and arrays may nest in each kind of text. The shipped files stay well below.
namespace json_limits {
inline constexpr int kAssetFileDepth = 64;       // scenes, templates, data assets, project.json
inline constexpr int kSettingsFileDepth = 16;    // ads.json
inline constexpr int kDriverLineDepth = 32;      // one driver command
inline constexpr int kAnalyticsLineDepth = 16;   // one line of analytics.jsonl
inline constexpr size_t kDriverLineBytes = 64 * 1024;
}  // namespace json_limits

class JsonTextError : public std::runtime_error {
 public:
  // `byte` is the offset into the text where the fault was found.
  JsonTextError(const std::string& reason, size_t byte) : std::runtime_error(reason), byte(byte) {}
  size_t byte;
};

// "line:column" (both from 1) of a byte offset.
std::string LineColumn(std::string_view text, size_t byte);

// Throws JsonTextError when objects and arrays nest deeper than maxDepth or a number lies beyond
// the range of a double. Says nothing about the rest of the syntax.
void CheckJsonLimits(std::string_view text, int maxDepth);

// The parsed value; throws JsonTextError (limits or syntax) with the reason and where.
template <class Json = nlohmann::json>
Json ParseJsonText(std::string_view text, int maxDepth) {
  CheckJsonLimits(text, maxDepth);
  try {
    return Json::parse(text);
  } catch (const typename Json::exception& e) {
    std::string what = e.what();
    // "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ..." → the reason.
    if (auto colon = what.find(": "); colon != std::string::npos) what = what.substr(colon + 2);
    size_t byte = 0;
    if (const auto* parse = dynamic_cast<const typename Json::parse_error*>(&e); parse && parse->byte > 0)
      byte = parse->byte - 1;
    throw JsonTextError(what, byte);
  }
}

}  // namespace bf

#include <filesystem>

#include "app/asset_validator.h"
#include "fuzz_entries.h"
#include "platform/assets/asset_database.h"
#include "scratch.h"

namespace bf::fuzz {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHeader = "@@ ";

// Only names inside the folder are unpacked: the fuzzer must not write anywhere else.
bool SafeRelativeName(const std::string& name) {
  return !name.empty() && AssetDatabase::IsSafeName(name) && name.find('\0') == std::string::npos;
}

}  // namespace

void FeedAssetFolder(std::string_view input) {
  QuietLog();
  const fs::path folder = FreshFolder("folder");
  // "@@ name\n" starts a file, which runs to the next header line or the end.
  size_t at = input.find(kHeader);
  while (at != std::string_view::npos) {
    const size_t nameStart = at + kHeader.size();
    const size_t lineEnd = input.find('\n', nameStart);
    if (lineEnd == std::string_view::npos) break;
    const std::string name(input.substr(nameStart, lineEnd - nameStart));
    size_t next = input.find(std::string("\n") + std::string(kHeader), lineEnd);
    const size_t end = next == std::string_view::npos ? input.size() : next + 1;
    if (SafeRelativeName(name)) WriteFile(folder / name, input.substr(lineEnd + 1, end - lineEnd - 1));
    at = next == std::string_view::npos ? next : next + 1;
  }
  app::ValidateAssets(folder);
}

}  // namespace bf::fuzz

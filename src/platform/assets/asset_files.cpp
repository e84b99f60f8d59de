/*
 * Decides which files an assets folder holds and reads their bytes through SDL. The constructor
 * settles the mode once: a readable manifest becomes a sorted list in memory, and without one each
 * question goes to the disk. Exists and NamesUnder answer from that mode's list, and Read asks
 * Exists before it opens anything. The list must stay sorted and hold names with '/' between
 * folders, since lookups search it by binary search and by prefix.
 */
#include "platform/assets/asset_files.h"

#include <SDL.h>

#include <algorithm>

#include "platform/assets/load_context.h"

namespace bf {
namespace fs = std::filesystem;
namespace {

// An empty root gives the bare name, which SDL on Android looks up in the app package's assets.
std::string PathOf(const fs::path& root, const std::string& name) {
  return root.empty() ? name : (root / name).string();
}

// The whole file through SDL's streams; false with the reason when it cannot be opened or read
// whole. The size the stream reports is checked, so a read that stops early is not taken for the
// end of the file.
bool ReadThroughSdl(const std::string& path, std::string& out, std::string& whyNot) {
  SDL_RWops* stream = SDL_RWFromFile(path.c_str(), "rb");
  if (!stream) {
    whyNot = SDL_GetError();
    return false;
  }
  const Sint64 expected = SDL_RWsize(stream);  // -1 when the stream cannot tell
  out.clear();
  // Room for the whole file up front, within reason: a folder opened by mistake reports any size.
  if (expected > 0) out.reserve(static_cast<size_t>(std::min<Sint64>(expected, Sint64{1} << 26)));
  char chunk[1 << 16];
  // With an item size of 1, SDL_RWread returns a byte count. It returns 0 both at the end and on
  // an error, so the loop alone cannot tell them apart; the size check below does.
  for (size_t got; (got = SDL_RWread(stream, chunk, 1, sizeof chunk)) > 0;) out.append(chunk, got);
  SDL_RWclose(stream);
  if (expected >= 0 && static_cast<Sint64>(out.size()) != expected) {
    whyNot = "read " + std::to_string(out.size()) + " of its " + std::to_string(expected) + " bytes";
    return false;
  }
  return true;
}

std::vector<std::string> ParseManifest(const std::string& text) {
  std::vector<std::string> files;
  size_t start = 0;
  int line = 0;
  while (start < text.size()) {
    ++line;
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string name = text.substr(start, end - start);
    start = end + 1;
    // Accepts a manifest with CRLF line ends, whose names would otherwise keep a '\r' and match no
    // file.
    if (!name.empty() && name.back() == '\r') name.pop_back();
    const std::string where = std::string(AssetFiles::kManifestName) + ": line " + std::to_string(line) + ": ";
    if (name.empty()) throw AssetError(where + "an empty line (each line names one file)");
    if (!AssetFiles::IsSafeName(name)) throw AssetError(where + "\"" + name + "\" is not a name inside the assets folder");
    files.push_back(std::move(name));
  }
  std::sort(files.begin(), files.end());
  files.erase(std::unique(files.begin(), files.end()), files.end());
  return files;
}

}  // namespace

// An empty manifest still counts as one: the folder then holds no files.
AssetFiles::AssetFiles(fs::path root) : root_(std::move(root)) {
  std::string manifest, whyNot;
  if (ReadThroughSdl(PathOf(root_, kManifestName), manifest, whyNot)) {
    listed_ = ParseManifest(manifest);
    fromManifest_ = true;
    return;
  }
  // A manifest that is there but cannot be read must not quietly turn the folder into its own list.
  std::error_code ec;
  // symlink_status looks at the link itself, so a manifest that is a dangling link also throws
  // here.
  if (fs::exists(fs::symlink_status(root_ / kManifestName, ec)))
    throw AssetError(std::string(kManifestName) + ": cannot be read: " + whyNot);
}

bool AssetFiles::IsSafeName(const std::string& name) {
  // A NUL would end the name early at c_str(), so the file opened would differ from the name
  // checked.
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos || name.find('\0') != std::string::npos)
    return false;
  // Parts are compared whole: "a..b/c" passes, "a/../c" does not.
  for (const auto& part : fs::path(name))
    if (part == ".." || part == ".") return false;
  return true;
}

bool AssetFiles::Exists(const std::string& name) const {
  if (!IsSafeName(name)) return false;
  if (fromManifest_) return std::binary_search(listed_.begin(), listed_.end(), name);
  std::error_code ec;
  return fs::is_regular_file(root_ / name, ec);
}

// The slash in the prefix keeps "prefabs2/x.json" out of "prefabs". Names sharing a prefix are
// adjacent in sorted order, so the scan starts at the first and stops at the first that differs.
std::vector<std::string> AssetFiles::NamesUnder(const std::string& folder, const std::string& extension) const {
  const std::string prefix = folder + "/";
  const std::vector<std::string> all = files();
  std::vector<std::string> names;
  for (auto it = std::lower_bound(all.begin(), all.end(), prefix); it != all.end() && it->rfind(prefix, 0) == 0;
       ++it) {
    // The size test comes first, as it keeps the unsigned subtraction from wrapping. It also drops
    // a name that is nothing but the extension, such as "prefabs/.json".
    if (it->size() <= prefix.size() + extension.size() || it->compare(it->size() - extension.size(), extension.size(), extension) != 0)
      continue;
    // "prefabs/UI/Dialog.json" has 22 characters; less 8 for the prefix and 5 for the extension,
    // the 9 of "UI/Dialog" remain.
    names.push_back(it->substr(prefix.size(), it->size() - prefix.size() - extension.size()));
  }
  std::sort(names.begin(), names.end());  // cutting the extension can change the order: "a b.json", "a.json"
  return names;
}

std::string AssetFiles::Read(const std::string& name) const {
  // Exists also refuses unsafe names, but testing here first gives them their own message.
  if (!IsSafeName(name)) throw AssetError(name + ": not a name inside the assets folder");
  if (!Exists(name))
    throw AssetError(name + (fromManifest_ ? ": no such file in the assets folder (its manifest does not list it)"
                                           : ": no such file in the assets folder"));
  std::string bytes, whyNot;
  if (!ReadThroughSdl(PathOf(root_, name), bytes, whyNot))
    throw AssetError(name + (fromManifest_ ? ": listed in the assets manifest but cannot be read: "
                                           : ": cannot be read: ") + whyNot);
  return bytes;
}

// Filesystem errors do not throw: an entry that cannot be examined is skipped, and a failed step
// of the walk ends it with the names found so far.
std::vector<std::string> AssetFiles::ListFolder(const fs::path& folder) {
  std::vector<std::string> files;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return files;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    // generic_string puts '/' between folders on every platform, the form the manifest and the
    // prefix search use.
    std::string name = fs::relative(it->path(), folder, ec).generic_string();
    if (ec || name == kManifestName || !IsSafeName(name)) continue;
    files.push_back(std::move(name));
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace bf

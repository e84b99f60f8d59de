#pragma once
// The files of an assets folder, read the way a phone's app package allows. A package is not a
// folder: it cannot be listed, and its files are read through SDL's file streams (SDL_RWops, which
// on Android read from the package's assets). So every asset file is read whole through SDL, and
// which files there are comes from the folder's manifest, a list the build writes beside them.
//
// A folder without a manifest (a source tree's assets/, a test's fixture folder) is its own list:
// it is asked as it stands on disk at each question, so a file written while the game runs is
// seen, as a designer at a desktop expects. Only the build's staged copy and a phone's package
// carry a manifest, and there the manifest alone decides: a file it leaves out is not there.
#include <filesystem>
#include <string>
#include <vector>

namespace bf {

class AssetFiles {
 public:
  // The manifest's name in the folder: one relative path a line ('/' between folders), sorted.
  static constexpr const char* kManifestName = "manifest.txt";

  // Opens the folder (empty: the app package's own assets). Throws AssetError naming the manifest
  // and line when the manifest is malformed.
  explicit AssetFiles(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }
  // True when the list is the manifest's, false when the folder on disk is its own list.
  bool fromManifest() const { return fromManifest_; }
  // Every file the folder holds, as relative paths, sorted.
  std::vector<std::string> files() const { return fromManifest_ ? listed_ : ListFolder(root_); }

  // Whether the list holds the file; an unsafe name is never there.
  bool Exists(const std::string& name) const;
  // The files below `folder` whose names end in `extension`, relative to that folder and without
  // the extension ("Dialogs/Dialog" for prefabs/Dialogs/Dialog.json), sorted.
  std::vector<std::string> NamesUnder(const std::string& folder, const std::string& extension) const;
  // The whole file. Throws AssetError naming the file when the name could leave the folder, when
  // the list lacks it, or when it cannot be read.
  std::string Read(const std::string& name) const;

  // Names are relative paths inside the assets folder; anything that could leave it is refused.
  static bool IsSafeName(const std::string& name);
  // The regular files below a folder on disk, as relative paths, sorted (the manifest excluded);
  // empty when there is no such folder. What a folder without a manifest answers from, and what
  // the validator holds a manifest against.
  static std::vector<std::string> ListFolder(const std::filesystem::path& folder);

 private:
  std::filesystem::path root_;
  std::vector<std::string> listed_;  // the manifest's names, sorted
  bool fromManifest_ = false;
};

}  // namespace bf

/*
 * Compares the manifest's list of files with a listing of the folder by two set differences, one
 * each way, and words each leftover name as an error.
 */
#include "app/manifest_check.h"

#include <algorithm>
#include <iterator>

#include "platform/assets/asset_files.h"

namespace bf::app {

std::vector<std::string> CheckManifest(const AssetFiles& files) {
  std::vector<std::string> errors;
  if (!files.fromManifest()) return errors;
  const std::string manifest = AssetFiles::kManifestName;
  const std::vector<std::string> onDisk = AssetFiles::ListFolder(files.root());
  const std::vector<std::string> listed = files.files();
  std::vector<std::string> missing, unlisted;
  // Both ranges must be sorted the same way, or names present in both could be reported. With a
  // and b listed, and b and c on disk, a is missing and c is unlisted.
  std::set_difference(listed.begin(), listed.end(), onDisk.begin(), onDisk.end(), std::back_inserter(missing));
  std::set_difference(onDisk.begin(), onDisk.end(), listed.begin(), listed.end(), std::back_inserter(unlisted));
  for (const auto& name : missing)
    errors.push_back(manifest + ": lists \"" + name + "\", but the assets folder has no such file");
  for (const auto& name : unlisted)
    errors.push_back(manifest + ": does not list \"" + name +
                     "\", which the assets folder holds (the manifest is stale: building remakes it)");
  return errors;
}

}  // namespace bf::app

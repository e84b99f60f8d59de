/*
 * Derives the folder from the path of the open settings file.
 */
#include "services/sdk/user_data_folder.h"

#include "platform/store/store.h"

namespace sdk {

std::filesystem::path UserDataFolder() {
  if (!bf::PlayerPrefs::IsOpen()) return {};
  return bf::PlayerPrefs::Current()->file().parent_path();
}

}  // namespace sdk

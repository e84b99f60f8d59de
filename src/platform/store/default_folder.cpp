/*
 * Asks SDL for the per-user preferences folder, giving an empty path when SDL returns none.
 */
#include <SDL.h>

#include "platform/store/store.h"

namespace bf {

std::filesystem::path PlayerPrefs::DefaultFolder() {
  char* path = SDL_GetPrefPath("Bannerfield", "Bannerfield");
  if (!path) return {};
  std::filesystem::path folder(path);
  SDL_free(path);
  return folder;
}

}  // namespace bf

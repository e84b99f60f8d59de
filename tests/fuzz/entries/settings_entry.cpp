#include <cstdlib>

#include "fuzz_entries.h"
#include "platform/store/store.h"
#include "scratch.h"

namespace bf::fuzz {

void FeedSettingsStore(std::string_view input) {
  QuietLog();
  const auto folder = FreshFolder("settings");
  WriteFile(folder / SettingsStore::kFileName, input);
  try {
    {
      SettingsStore store(folder);
      for (const auto& key : store.Keys()) store.GetInt(key);
      store.SetInt("Coins", 123);
    }
    // Whatever the file was, what was written since is there when it is opened again.
    SettingsStore again(folder);
    if (again.GetInt("Coins") != 123) std::abort();
  } catch (const StoreError&) {
    // The store says in one line that it cannot be used: a sound answer to a file held elsewhere.
  }
}

}  // namespace bf::fuzz

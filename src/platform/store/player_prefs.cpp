/*
 * Routes saved preferences through one process-wide store, held on disk or in memory.
 */
#include <memory>

#include "platform/store/store.h"

namespace bf {
namespace {

struct PrefsState {
  std::unique_ptr<SettingsStore> store;
  bool onDisk = false;
};

// Built on first use, so it is ready however early a preference is asked for.
PrefsState& State() {
  static PrefsState state;
  return state;
}

}  // namespace

void PlayerPrefs::Open(const std::filesystem::path& folder) {
  // Opened first and swapped in after, so a folder that cannot be used leaves the store in use.
  auto opened = std::make_unique<SettingsStore>(folder);
  State().store = std::move(opened);
  State().onDisk = true;
}

void PlayerPrefs::OpenInMemory() {
  State().store = SettingsStore::InMemory();
  State().onDisk = false;
}

void PlayerPrefs::Close() {
  State().store.reset();
  State().onDisk = false;
}

// False for the in-memory store, even though reads and writes work there.
bool PlayerPrefs::IsOpen() { return State().store && State().onDisk; }

SettingsStore* PlayerPrefs::Current() {
  // Without an open store, values go to memory; a later Open replaces that store and carries
  // nothing over.
  if (!State().store) OpenInMemory();
  return State().store.get();
}

int32_t PlayerPrefs::GetInt(const std::string& key, int32_t defaultValue) {
  return Current()->GetInt(key, defaultValue);
}

void PlayerPrefs::SetInt(const std::string& key, int32_t value) { Current()->SetInt(key, value); }

bool PlayerPrefs::HasKey(const std::string& key) { return Current()->HasKey(key); }

}  // namespace bf

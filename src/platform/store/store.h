#pragma once
// The saved-settings store: 32-bit integers by string key, in one SQLite database in the user-data
// folder. Every write is committed before the call returns, so a crash or a kill loses nothing
// already written. A damaged or unreadable file is reported in one line, moved aside (never
// deleted) and replaced by an empty store.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace bf {

class SettingsStore {
 public:
  // Opens (or creates) <folder>/settings.db. Throws StoreError only when the folder itself
  // cannot be used; a damaged file is moved aside instead.
  explicit SettingsStore(const std::filesystem::path& folder);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
  std::optional<int32_t> Find(const std::string& key) const;
  bool HasKey(const std::string& key) const;
  void SetInt(const std::string& key, int32_t value);

  const std::filesystem::path& file() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The store the game uses, opened once per run; the game reaches it only through PlayerPrefs.
class PlayerPrefs {
 public:
  static void Open(const std::filesystem::path& folder);
  static void Close();
  static bool IsOpen();
  static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
  static void SetInt(const std::string& key, int32_t value);
  static bool HasKey(const std::string& key);
  // The store in use; when none was opened, a store in memory only, so tests and tools that
  // write no saved setting still work.
  static SettingsStore* Current();
};

}  // namespace bf

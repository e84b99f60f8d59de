#pragma once
// The saved-settings store: 32-bit integers by string key, in one SQLite database in the user-data
// folder. Every write is committed before the call returns, so a crash or a kill loses nothing
// already written. A damaged or unreadable file is reported in one line, moved aside (never
// deleted) and replaced by an empty store.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace bf {

// The store cannot be used at all (its folder cannot be created or written, the file is held by
// another program, a write could not be committed). The message is one line for the player.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a committed write survives. Every write is committed before SetInt returns either way.
enum class Durability {
  // A crash or a kill of the game: the write is in the journal, which the system writes to disk
  // in its own time. A power cut may lose the last writes, never the file. The game's choice.
  ProcessCrash,
  // A power cut or a crash of the system as well: every write waits until it is on the disk.
  PowerLoss,
};

class SettingsStore {
 public:
  static constexpr const char* kFileName = "settings.db";

  // Opens (or creates) <folder>/settings.db. Throws StoreError only when the folder itself
  // cannot be used or the file is held by another program; a damaged file is moved aside
  // instead.
  explicit SettingsStore(const std::filesystem::path& folder,
                         Durability durability = Durability::ProcessCrash);
  // A store that lives in memory only and is gone when destroyed.
  static std::unique_ptr<SettingsStore> InMemory();
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // The stored value, or defaultValue when the key is absent. A stored number outside the
  // 32-bit range reads as the nearest 32-bit value; a stored value that is no number at all
  // reads as defaultValue (each logged once per key).
  int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
  // The stored value, or nothing when the key is absent (or holds no number).
  std::optional<int32_t> Find(const std::string& key) const;
  // Whether the key was ever written, whatever it holds.
  bool HasKey(const std::string& key) const;
  // Committed when it returns; throws StoreError when the write could not be committed.
  void SetInt(const std::string& key, int32_t value);
  // Every key, in the order it was first written.
  std::vector<std::string> Keys() const;

  // The database file; empty for a store in memory.
  const std::filesystem::path& file() const;

 private:
  struct Impl;
  explicit SettingsStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// The store the game uses, opened once per run; the game reaches it only through PlayerPrefs.
class PlayerPrefs {
 public:
  // Opens <folder>/settings.db as the store in use. On failure (StoreError) the store in use
  // stays as it was.
  static void Open(const std::filesystem::path& folder);
  // Makes a fresh, empty store in memory the store in use (tools that write no saved setting).
  static void OpenInMemory();
  // Closes the store in use; whatever a store in memory held is forgotten.
  static void Close();
  // Whether a store on disk is in use.
  static bool IsOpen();
  // The platform's user-data folder for the game (created when missing); empty when the
  // platform has none.
  static std::filesystem::path DefaultFolder();
  static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
  static void SetInt(const std::string& key, int32_t value);
  static bool HasKey(const std::string& key);
  // The store in use; when none was opened, a store in memory only, so tests and tools that
  // write no saved setting still work.
  static SettingsStore* Current();
};

}  // namespace bf

#include "platform/store/settings_file.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/log.h"

namespace bf::store {
namespace fs = std::filesystem;
namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value INTEGER NOT NULL)";

// Journal companions SQLite may keep beside a database. They belong to the file they sit beside:
// a journal left beside a fresh database would be replayed into it, so they move with it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// Synchronous modes. In WAL mode NORMAL commits by appending to the journal without waiting for
// the disk: the write is in the system's file cache when SetInt returns, so a crash or a kill of
// the game loses nothing, and a power cut can lose only the last writes, never the file. FULL
// also waits for the disk on every write, which on phone flash storage costs milliseconds on the
// main thread for each saved setting (see bench/store.cpp for the figures on this machine).
const char* SynchronousPragma(Durability durability) {
  return durability == Durability::PowerLoss ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
}

enum class Failure {
  None,
  Damaged,   // the file is no sound settings database: move it aside and start again
  Unusable,  // the file may be sound but cannot be used now (held elsewhere, read-only, disk full)
};

struct Attempt {
  Connection db;
  Failure failure = Failure::None;
  std::string what;  // what is wrong, in words
};

Failure Classify(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_FORMAT:
      return Failure::Damaged;
    default:
      return Failure::Unusable;
  }
}

Attempt Fail(Attempt a, Failure failure, std::string what) {
  a.failure = failure;
  a.what = std::move(what);
  return a;
}

Attempt FailWith(Attempt a, int rc) {
  std::string what = a.db ? sqlite3_errmsg(a.db.get()) : sqlite3_errstr(rc);
  return Fail(std::move(a), Classify(rc), std::move(what));
}

// Runs one statement to its end; the rows go to `rows` (every column as text) when given.
int Run(sqlite3* db, const char* sql, std::vector<std::vector<std::string>>* rows = nullptr) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  Statement st(raw);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    if (!rows) continue;
    auto& row = rows->emplace_back();
    for (int c = 0; c < sqlite3_column_count(st.get()); ++c) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), c));
      row.emplace_back(text ? text : "");
    }
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// Empty when the file holds the settings table with the expected columns (creating the table in
// an empty database); otherwise what is wrong.
std::string CheckSchema(sqlite3* db, int& rc) {
  std::vector<std::vector<std::string>> tables;
  rc = Run(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite^_%' ESCAPE '^'",
           &tables);
  if (rc != SQLITE_OK) return sqlite3_errmsg(db);
  if (tables.empty()) {
    rc = Run(db, kCreateTable);
    return rc == SQLITE_OK ? "" : sqlite3_errmsg(db);
  }
  const bool hasSettings = std::any_of(tables.begin(), tables.end(),
                                       [](const auto& row) { return Lower(row[0]) == "settings"; });
  if (!hasSettings) {
    std::string names;
    for (const auto& row : tables) names += (names.empty() ? "" : ", ") + row[0];
    return "it holds no settings table, only: " + names;
  }
  std::vector<std::vector<std::string>> columns;  // cid, name, type, notnull, default, pk
  rc = Run(db, "PRAGMA table_info(settings)", &columns);
  if (rc != SQLITE_OK) return sqlite3_errmsg(db);
  const bool expected = columns.size() == 2 &&
                        Lower(columns[0][1]) == "key" && Lower(columns[0][2]) == "text" &&
                        columns[0][5] == "1" &&
                        Lower(columns[1][1]) == "value" && Lower(columns[1][2]) == "integer" &&
                        columns[1][3] == "1";
  if (!expected) return "its settings table does not have the columns (key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
  return "";
}

Attempt TryOpen(const fs::path& file, Durability durability) {
  Attempt a;
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  a.db.reset(raw);
  if (rc != SQLITE_OK) return FailWith(std::move(a), rc);
  sqlite3* db = a.db.get();
  sqlite3_extended_result_codes(db, 1);
  // Another copy of the game (or a tool) may hold the file for the moment of one write.
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // Until the file is known to be sound, closing must not fold its journal into it: a damaged
  // file is moved aside exactly as it was found.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  if (sqlite3_db_readonly(db, "main") == 1) return Fail(std::move(a), Failure::Unusable, "the file is read-only");

  // The checks only read, so a damaged file is still exactly as it was found when it moves
  // aside; switching the journal mode writes to the file and waits until it is known sound.
  std::vector<std::vector<std::string>> rows;
  if ((rc = Run(db, "PRAGMA quick_check", &rows)) != SQLITE_OK) return FailWith(std::move(a), rc);
  if (rows.empty() || rows[0][0] != "ok")
    return Fail(std::move(a), Failure::Damaged,
                "its integrity check failed: " + (rows.empty() ? std::string("no answer") : rows[0][0]));

  std::string wrong = CheckSchema(db, rc);
  if (!wrong.empty()) return Fail(std::move(a), rc == SQLITE_OK ? Failure::Damaged : Classify(rc), wrong);

  rows.clear();
  if ((rc = Run(db, "PRAGMA journal_mode=WAL", &rows)) != SQLITE_OK) return FailWith(std::move(a), rc);
  if (rows.empty() || Lower(rows[0][0]) != "wal")
    return Fail(std::move(a), Failure::Unusable, "it cannot be switched to write-ahead journaling");
  if ((rc = Run(db, SynchronousPragma(durability))) != SQLITE_OK) return FailWith(std::move(a), rc);

  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return a;
}

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &utc);
  return buf;
}

// A name beside `file` that neither it nor any of its companions would take.
fs::path UnusedDamagedName(const fs::path& file) {
  const std::string stem = file.stem().string() + "-damaged-" + UtcStamp();
  const std::string ext = file.extension().string();
  for (int n = 1;; ++n) {
    // Appended piece by piece: GCC 12 at -O3 mistakes "-" + std::to_string(n) for an overlapping copy.
    std::string name = stem;
    if (n > 1) {
      name += '-';
      name += std::to_string(n);
    }
    name += ext;
    fs::path candidate = file.parent_path() / name;
    bool taken = Exists(candidate);
    for (const char* suffix : kCompanions) taken = taken || Exists(candidate.string() + suffix);
    if (!taken) return candidate;
  }
}

void MoveOrThrow(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec)
    throw StoreError("Cannot move the damaged settings file \"" + from.string() + "\" aside: " + ec.message());
}

// Moves the file and its companions aside under one new name (so the pair still opens together)
// and returns that name. Companions go first: a journal must never outlive its file in place.
fs::path MoveAside(const fs::path& file) {
  fs::path aside = UnusedDamagedName(file);
  for (const char* suffix : kCompanions) {
    fs::path companion = file.string() + suffix;
    if (Exists(companion)) MoveOrThrow(companion, aside.string() + suffix);
  }
  if (Exists(file)) MoveOrThrow(file, aside);
  return aside;
}

void CheckFolder(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) throw StoreError("Cannot create the settings folder \"" + folder.string() + "\": " + ec.message());
  if (!fs::is_directory(folder, ec))
    throw StoreError("The settings folder \"" + folder.string() + "\" is not a folder");
  if (::access(folder.c_str(), W_OK | X_OK) != 0)
    throw StoreError("Cannot write in the settings folder \"" + folder.string() +
                     "\": " + std::error_code(errno, std::generic_category()).message());
}

}  // namespace

Connection OpenSettingsFile(const fs::path& folder, Durability durability, fs::path& file) {
  CheckFolder(folder);
  file = folder / SettingsStore::kFileName;
  const bool existed = Exists(file);
  std::vector<fs::path> companionsBefore;
  for (const char* suffix : kCompanions)
    if (Exists(file.string() + suffix)) companionsBefore.emplace_back(file.string() + suffix);
  Attempt first = TryOpen(file, durability);
  if (first.failure == Failure::None) return std::move(first.db);
  if (first.failure == Failure::Unusable || !existed)
    throw StoreError("Cannot use the settings file \"" + file.string() + "\": " + first.what);

  first.db.reset();  // closed before its files move
  // Reading a file in WAL mode makes an empty journal and a shared-memory index beside it. They
  // hold nothing of the player's, so only what was there before moves aside with the file.
  for (const char* suffix : kCompanions) {
    const fs::path companion = file.string() + suffix;
    if (std::find(companionsBefore.begin(), companionsBefore.end(), companion) == companionsBefore.end()) {
      std::error_code ignored;
      fs::remove(companion, ignored);
    }
  }
  fs::path aside = MoveAside(file);
  Debug::Log("Saved settings: \"" + file.string() + "\" is damaged (" + first.what + "); moved it aside as \"" +
             aside.filename().string() + "\" and started with empty settings");

  Attempt fresh = TryOpen(file, durability);
  if (fresh.failure != Failure::None)
    throw StoreError("Cannot create a new settings file \"" + file.string() + "\": " + fresh.what);
  return std::move(fresh.db);
}

Connection OpenSettingsInMemory() {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Connection db(raw);
  if (rc != SQLITE_OK || Run(db.get(), kCreateTable) != SQLITE_OK)
    throw StoreError(std::string("Cannot make a settings store in memory: ") +
                     (db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc)));
  return db;
}

}  // namespace bf::store

/*
 * Reads and writes 32-bit integers by string key through three SQLite statements that are prepared
 * once and reused for the life of the store. Both ways of opening fill an Impl with a connection
 * and pass it through Prepared, so a constructed store has its statements ready. The single-key
 * reads share Lookup, which steps the row and leaves ToInt32 to fit odd values into 32 bits. A
 * StatementUse guards each use of a statement, and the set of reported keys keeps the log to one
 * line per odd key until that key is written again.
 */
#include <cmath>
#include <limits>
#include <set>

#include "platform/core/log.h"
#include "platform/store/settings_file.h"
#include "platform/store/store.h"

namespace bf {
namespace fs = std::filesystem;

struct SettingsStore::Impl {
  // Declared before the statements, so members are destroyed in the reverse order: statements
  // first, connection last.
  store::Connection db;
  fs::path file;
  store::Statement get;
  store::Statement set;
  store::Statement keys;
  // Keys whose stored value is no 32-bit number and was already reported.
  mutable std::set<std::string> reported;

  // What a read found: whether the row exists, and its value when it holds a usable number.
  struct Found {
    // Kept apart from value because a row holding text is present yet has no value: HasKey says
    // true while Find returns nothing.
    bool present = false;
    std::optional<int32_t> value;
  };
  Found Lookup(const std::string& key) const;
  std::optional<int32_t> ToInt32(const std::string& key, sqlite3_stmt* row) const;
  void Report(const std::string& key, const std::string& what) const;
  std::string Where() const { return file.empty() ? "in memory" : "in \"" + file.string() + "\""; }
  static std::unique_ptr<Impl> Prepared(std::unique_ptr<Impl> impl);
};

namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// The persistent flag tells SQLite that the statement will be kept and reused many times. On
// failure nothing is returned, and the throw unwinds the half-built Impl, which closes the
// connection.
store::Statement Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK)
    throw StoreError(std::string("Cannot prepare the settings store: ") + sqlite3_errmsg(db));
  return store::Statement(raw);
}

// Keys come from anywhere; a log line stays one readable line whatever they hold.
std::string PrintableKey(const std::string& key) {
  std::string out = "\"";
  // Read as unsigned so that bytes from 0x80 up, as in UTF-8 text, do not turn negative and count
  // as control characters. A newline, 0x0a, gives the digits hex[0] and hex[10] and prints as
  // \x0a.
  for (unsigned char c : key) {
    if (c < 0x20 || c == 0x7f) {
      static const char* hex = "0123456789abcdef";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

void BindKey(sqlite3_stmt* st, const std::string& key) {
  // The statement is reset before the key goes out of scope, so SQLite need not copy it.
  sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

}  // namespace

void SettingsStore::Impl::Report(const std::string& key, const std::string& what) const {
  // The insert fails for a key already in the set, so repeated reads of one odd value stay silent.
  if (!reported.insert(key).second) return;
  Debug::Log("Saved settings: key " + PrintableKey(key) + " " + Where() + " " + what);
}

// Reads column 0 of the row that the statement stands on, so it must run before the statement is
// reset. SQLite types each value rather than the column, hence the switch on what this row really
// holds.
std::optional<int32_t> SettingsStore::Impl::ToInt32(const std::string& key, sqlite3_stmt* row) const {
  switch (sqlite3_column_type(row, 0)) {
    case SQLITE_INTEGER: {
      const sqlite3_int64 v = sqlite3_column_int64(row, 0);
      if (v >= kMin && v <= kMax) return static_cast<int32_t>(v);
      // Clamped rather than cast, which would wrap: 3000000000 reads as 2147483647, not as a
      // negative number.
      const int32_t nearest = v < kMin ? kMin : kMax;
      Report(key, "holds " + std::to_string(v) + ", outside the 32-bit range; it reads as " + std::to_string(nearest));
      return nearest;
    }
    case SQLITE_FLOAT: {
      const double d = sqlite3_column_double(row, 0);
      // The range is tested before the cast because converting an out-of-range double to an
      // integer is undefined. Fractions are cut toward zero: 2.9 reads as 2 and -2.9 as -2.
      const int32_t nearest = std::isnan(d) ? 0 : d <= kMin ? kMin : d >= kMax ? kMax : static_cast<int32_t>(std::trunc(d));
      Report(key, "holds " + std::to_string(d) + ", not a whole 32-bit number; it reads as " + std::to_string(nearest));
      return nearest;
    }
    default:
      Report(key, "holds no number; it reads as absent");
      return std::nullopt;
  }
}

SettingsStore::Impl::Found SettingsStore::Impl::Lookup(const std::string& key) const {
  sqlite3_stmt* st = get.get();
  store::StatementUse use(st);
  BindKey(st, key);
  const int rc = sqlite3_step(st);
  if (rc == SQLITE_DONE) return {};
  // The message is built before the guard resets the statement, while sqlite3_errmsg still
  // describes this failure.
  if (rc != SQLITE_ROW)
    throw StoreError("Cannot read the setting " + PrintableKey(key) + " " + Where() + ": " + sqlite3_errmsg(db.get()));
  // The value is converted while the row is still current; the guard resets the statement only
  // after the result is built.
  return {true, ToInt32(key, st)};
}

std::unique_ptr<SettingsStore::Impl> SettingsStore::Impl::Prepared(std::unique_ptr<Impl> impl) {
  sqlite3* db = impl->db.get();
  impl->get = Prepare(db, "SELECT value FROM settings WHERE key = ?1");
  // The upsert changes an existing row in place, so the row keeps its rowid and Keys, which sorts
  // by rowid, does not move a key when it is overwritten.
  impl->set = Prepare(db,
                      "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                      "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
  impl->keys = Prepare(db, "SELECT key FROM settings ORDER BY rowid");
  return impl;
}

SettingsStore::SettingsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SettingsStore::SettingsStore(const fs::path& folder, Durability durability) {
  auto impl = std::make_unique<Impl>();
  impl->db = store::OpenSettingsFile(folder, durability, impl->file);
  impl_ = Impl::Prepared(std::move(impl));
}

std::unique_ptr<SettingsStore> SettingsStore::InMemory() {
  auto impl = std::make_unique<Impl>();
  impl->db = store::OpenSettingsInMemory();
  return std::unique_ptr<SettingsStore>(new SettingsStore(Impl::Prepared(std::move(impl))));
}

SettingsStore::~SettingsStore() {
  if (!impl_) return;
  // Statements go before the connection, so closing it folds the journal back into the file.
  impl_->get.reset();
  impl_->set.reset();
  impl_->keys.reset();
}

int32_t SettingsStore::GetInt(const std::string& key, int32_t defaultValue) const {
  return impl_->Lookup(key).value.value_or(defaultValue);
}

std::optional<int32_t> SettingsStore::Find(const std::string& key) const { return impl_->Lookup(key).value; }

// Goes through the same Lookup as the getters, so merely asking about a key with an odd value can
// log it.
bool SettingsStore::HasKey(const std::string& key) const { return impl_->Lookup(key).present; }

void SettingsStore::SetInt(const std::string& key, int32_t value) {
  sqlite3_stmt* st = impl_->set.get();
  store::StatementUse use(st);
  BindKey(st, key);
  sqlite3_bind_int64(st, 2, value);
  // Outside a transaction each statement commits on its own before step returns.
  if (sqlite3_step(st) != SQLITE_DONE)
    throw StoreError("Cannot save the setting " + PrintableKey(key) + " " + impl_->Where() + ": " +
                     sqlite3_errmsg(impl_->db.get()));
  // A number that was reported as odd is sound again once written.
  impl_->reported.erase(key);
}

std::vector<std::string> SettingsStore::Keys() const {
  sqlite3_stmt* st = impl_->keys.get();
  store::StatementUse use(st);
  std::vector<std::string> out;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    // The blob pointer is fetched before the byte count, the order SQLite recommends. The explicit
    // length keeps zero bytes inside a key, and the null check covers a zero-length value, for
    // which SQLite may return no pointer.
    const auto* text = static_cast<const char*>(sqlite3_column_blob(st, 0));
    out.emplace_back(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
  }
  // The loop also ends on an error, so anything but SQLITE_DONE throws instead of passing off a
  // partial list as complete.
  if (rc != SQLITE_DONE)
    throw StoreError("Cannot list the settings " + impl_->Where() + ": " + sqlite3_errmsg(impl_->db.get()));
  return out;
}

const fs::path& SettingsStore::file() const { return impl_->file; }

}  // namespace bf

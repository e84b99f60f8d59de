#pragma once
// Owning handles for SQLite connections and prepared statements (internal to the store).
#include <sqlite3.h>

#include <memory>

namespace bf::store {

struct ConnectionCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

struct StatementFinalizer {
  void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Resets a statement and drops its bindings when a use of it ends, however it ends, so the
// next use starts clean and no read transaction is left open.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* st) : st_(st) {}
  ~StatementUse() {
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* st_;
};

}  // namespace bf::store

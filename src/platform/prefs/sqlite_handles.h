#pragma once
// Owning handles for SQLite connections and statements, and the few helpers the store needs around them.
#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>

namespace qe {

struct SqliteClose {
  // close_v2 waits for statements still alive, so handles may be destroyed in any order.
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct SqliteFinalize {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using SqliteDb = std::unique_ptr<sqlite3, SqliteClose>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteFinalize>;

// The connection's last error, with the system's reason when there is one:
// "unable to open database file (Permission denied)".
std::string sqlite_error(sqlite3* db);

// Returns SQLITE_OK or the error; `out` is empty on error.
int sqlite_prepare(sqlite3* db, std::string_view sql, SqliteStatement& out);

// Binds `text` with its length, so that embedded NULs survive and an empty view (whose data() may be null,
// which SQLite would store as NULL) stays an empty string.
int sqlite_bind_text(sqlite3_stmt* statement, int index, std::string_view text);
std::string_view sqlite_column_text(sqlite3_stmt* statement, int column);

}  // namespace qe

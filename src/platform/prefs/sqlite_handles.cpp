/*
 * Wraps the SQLite calls that report errors, prepare statements and pass text in and out as sized
 * views.
 */
#include "platform/prefs/sqlite_handles.h"

#include <cstring>

namespace qe {

std::string sqlite_error(sqlite3* db) {
  // sqlite3_open_v2 leaves a null connection when it cannot allocate one.
  if (db == nullptr) return "out of memory";
  std::string text = sqlite3_errmsg(db);
  // SQLite records the system's error only for these two and leaves an older one in place otherwise.
  int code = sqlite3_errcode(db) & 0xff;
  int system_error = code == SQLITE_CANTOPEN || code == SQLITE_IOERR ? sqlite3_system_errno(db) : 0;
  if (system_error != 0) {
    text += " (";
    text += std::strerror(system_error);
    text += ")";
  }
  return text;
}

int sqlite_prepare(sqlite3* db, std::string_view sql, SqliteStatement& out) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), 0, &raw, nullptr);
  out.reset(raw);
  return rc;
}

int sqlite_bind_text(sqlite3_stmt* statement, int index, std::string_view text) {
  const char* data = text.empty() ? "" : text.data();
  // SQLITE_STATIC makes no copy: the caller's text must outlive the step, until the binding is
  // replaced or cleared.
  return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string_view sqlite_column_text(sqlite3_stmt* statement, int column) {
  const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  // Asked after the text call, which may convert the value and change its byte count. The view is
  // valid only until the next step, reset or finalize.
  int size = sqlite3_column_bytes(statement, column);
  return data == nullptr ? std::string_view{} : std::string_view(data, static_cast<size_t>(size));
}

}  // namespace qe

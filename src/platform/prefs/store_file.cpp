#include "platform/prefs/store_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

namespace qe {
namespace {

constexpr const char* kCreateSchema = R"sql(
  BEGIN IMMEDIATE;
  CREATE TABLE prefs (
    key TEXT PRIMARY KEY NOT NULL,
    value NOT NULL CHECK (typeof(value) IN ('integer', 'text'))
  ) WITHOUT ROWID;
  PRAGMA user_version = 1;
  COMMIT;
)sql";
static_assert(kPrefsSchemaVersion == 1, "kCreateSchema writes the version");

constexpr const char* kWrite = "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)";
constexpr const char* kReadAll = "SELECT key, value FROM prefs";

// Long enough for another copy of the game to finish one write, short enough not to stall a frame for long.
constexpr int kBusyTimeoutMs = 50;

StoreFailure failure_from(sqlite3* db, int rc, const std::string& doing) {
  int code = rc & 0xff;
  std::string reason = doing + ": " + sqlite_error(db);
  if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) return {StoreProblem::damaged, reason};
  if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
    return {StoreProblem::unavailable, reason + "; another program is using it"};
  }
  return {StoreProblem::unavailable, reason};
}

void check(sqlite3* db, int rc, const std::string& doing) {
  if (rc != SQLITE_OK) throw failure_from(db, rc, doing);
}

SqliteDb connect(const std::filesystem::path& path, int flags, const std::string& doing) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  SqliteDb db(raw);
  check(db.get(), rc, doing);
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  return db;
}

// Checkpointing on close writes the -wal into the main file; until a file has passed, it must not be written.
void set_checkpoint_on_close(sqlite3* db, bool on) {
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, on ? 0 : 1, nullptr);
}

// WAL with synchronous=NORMAL: a commit is an append to the -wal with no fsync, and it survives the game
// being killed (only a power cut may lose the last commits).
void make_writable_store(sqlite3* db) {
  sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;", nullptr, nullptr, nullptr);
  set_checkpoint_on_close(db, true);
}

int read_int(sqlite3* db, const char* sql, int64_t& out) {
  SqliteStatement statement;
  if (int rc = sqlite_prepare(db, sql, statement); rc != SQLITE_OK) return rc;
  int rc = sqlite3_step(statement.get());
  if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
  out = sqlite3_column_int64(statement.get(), 0);
  return SQLITE_OK;
}

// Looks at the file before SQLite does: only the file itself can say why it cannot be read (SQLite blames
// the folder too), and SQLite would discard or replay a -journal beside a file before finding that the file
// is not a database at all.
void check_file(const std::filesystem::path& path) {
  std::error_code ec;
  auto status = std::filesystem::status(path, ec);
  if (ec) throw StoreFailure(StoreProblem::unavailable, "cannot reach it: " + ec.message());
  if (!std::filesystem::is_regular_file(status)) {
    throw StoreFailure(StoreProblem::damaged, "it is not a regular file");
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    int error = errno;
    throw StoreFailure(error == EACCES || error == EPERM ? StoreProblem::damaged : StoreProblem::unavailable,
                       std::string("it cannot be read: ") + std::strerror(error));
  }
  static constexpr char kMagic[] = "SQLite format 3";  // with its NUL: the first 16 bytes of every database
  char header[sizeof kMagic] = {};
  size_t size = std::fread(header, 1, sizeof header, file);
  std::fclose(file);
  // An empty file is a store whose creation was cut short; SQLite makes it a database.
  if (size != 0 && (size != sizeof header || std::memcmp(header, kMagic, sizeof header) != 0)) {
    throw StoreFailure(StoreProblem::damaged, "it is not an SQLite database");
  }
}

void check_schema(sqlite3* db) {
  int64_t version = 0;
  check(db, read_int(db, "PRAGMA user_version", version), "cannot read it");
  if (version > kPrefsSchemaVersion) {
    throw StoreFailure(StoreProblem::newer, "it was written by a newer version of the game (store version " +
                                                std::to_string(version) + ", this version knows " +
                                                std::to_string(kPrefsSchemaVersion) + ")");
  }
  if (version == kPrefsSchemaVersion) return;
  int64_t tables = 0;
  check(db, read_int(db, "SELECT count(*) FROM sqlite_master", tables), "cannot read it");
  if (tables != 0) {
    throw StoreFailure(StoreProblem::damaged,
                       "it is a database of another kind (tables, but no store version)");
  }
  // An empty database: the game was stopped while it created the store. There is nothing in it to keep.
  make_writable_store(db);
  check(db, sqlite3_exec(db, kCreateSchema, nullptr, nullptr, nullptr), "cannot create the store in it");
}

SqliteStatement prepare_store_statement(sqlite3* db, const char* sql) {
  SqliteStatement statement;
  if (int rc = sqlite_prepare(db, sql, statement); rc != SQLITE_OK) {
    StoreFailure failure = failure_from(db, rc, "its tables are not a preference store's");
    // A statement that does not fit the tables is the file's fault, not the system's.
    if ((rc & 0xff) == SQLITE_ERROR) throw StoreFailure(StoreProblem::damaged, failure.what());
    throw failure;
  }
  return statement;
}

void load_values(sqlite3* db, StoreFile& file) {
  SqliteStatement read = prepare_store_statement(db, kReadAll);
  int rc;
  while ((rc = sqlite3_step(read.get())) == SQLITE_ROW) {
    std::string_view key = sqlite_column_text(read.get(), 0);
    int type = sqlite3_column_type(read.get(), 1);
    int64_t number = sqlite3_column_int64(read.get(), 1);
    if (type == SQLITE_TEXT) {
      file.values.set_string(key, sqlite_column_text(read.get(), 1));
    } else if (type == SQLITE_INTEGER && number >= std::numeric_limits<int32_t>::min() &&
               number <= std::numeric_limits<int32_t>::max()) {
      file.values.set_int(key, static_cast<int32_t>(number));
    } else {
      file.notes.push_back("skipped key \"" + std::string(key) +
                           "\": its value is neither text nor a 32-bit int");
    }
  }
  check(db, rc == SQLITE_DONE ? SQLITE_OK : rc, "cannot read it");
}

}  // namespace

StoreFile create_store_file(const std::filesystem::path& path) {
  StoreFile file;
  file.db = connect(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "cannot make the file");
  sqlite3* db = file.db.get();
  make_writable_store(db);
  check(db, sqlite3_exec(db, kCreateSchema, nullptr, nullptr, nullptr), "cannot write the new store");
  file.write = prepare_store_statement(db, kWrite);
  return file;
}

StoreFile open_store_file(const std::filesystem::path& path) {
  check_file(path);
  StoreFile file;
  file.db = connect(path, SQLITE_OPEN_READWRITE, "cannot open it");
  sqlite3* db = file.db.get();
  set_checkpoint_on_close(db, false);
  check_schema(db);
  file.write = prepare_store_statement(db, kWrite);
  load_values(db, file);
  file.read_only = sqlite3_db_readonly(db, "main") == 1;
  if (!file.read_only) make_writable_store(db);
  return file;
}

}  // namespace qe

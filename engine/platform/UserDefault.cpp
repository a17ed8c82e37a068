/*
 * A typed key-value store in one SQLite table, `kv`. Public methods lock g_mutex and work through
 * Impl, which opens the store on first use. Opening classifies what it finds and ends with the
 * file itself, an in-memory copy of a file that cannot be written, or empty memory. Writes gather
 * in one open transaction, visible to later reads on the same connection, until flush(), the
 * outermost endBatch() or closing commits them; a batch with a failed write is rolled back.
 */
#include "engine/platform/UserDefault.h"

#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Identifies a file as this game's store ("MGRS").
constexpr int kApplicationId = 0x4D475253;
// A file with another version is classed as Foreign and moved aside, so raising this number alone
// would set existing stores aside.
constexpr int kSchemaVersion = 1;

// Type codes kept in the table.
constexpr int kTInt = 1, kTBool = 2, kTFloat = 3, kTDouble = 4, kTString = 5;

// Guards g_path, g_busyMs and the Impl. It is not recursive: a method holding it must not call
// another one that locks it.
std::mutex g_mutex;
std::string g_path;  // configured path; empty = default
int g_busyMs = 2000;
std::mutex g_folderMutex;  // not g_mutex: defaultStorePath() runs under it too
std::string g_dataFolder;  // the application's folder under the user's data folder

// Creates each missing folder from the top down: "/a/b" makes "/a", then "/a/b". New folders are
// open to the user only.
bool mkdirs(const std::string& dir) {
  if (dir.empty()) return true;
  std::string cur;
  size_t pos = 0;
  while (pos != std::string::npos) {
    pos = dir.find('/', pos + 1);
    cur = dir.substr(0, pos);
    if (cur.empty()) continue;
    // EEXIST is also the answer when a plain file has that name; the stat at the end tells the two
    // apart.
    if (::mkdir(cur.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat st;
  return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// "a/b" gives "a", "/x" gives "/", and a bare "x" gives "", meaning the current folder.
std::string dirOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  return path.substr(0, slash == 0 ? 1 : slash);
}

// Any stat error counts as "does not exist", and `size` is then left unchanged.
bool fileExists(const std::string& p, off_t* size = nullptr) {
  struct stat st;
  if (::stat(p.c_str(), &st) != 0) return false;
  if (size) *size = st.st_size;
  return true;
}

bool isDirectory(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Owners of SQLite handles: the connection is closed and a statement finalised
// when its holder goes.
struct CloseDb {
  // If a statement is still alive, close_v2 postpones the release until it is finalised instead of
  // failing.
  void operator()(sqlite3* d) const { sqlite3_close_v2(d); }
};
struct FinalizeStatement {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Returns an empty holder on failure. The reason stays on the connection, where queryInt and
// logError pick it up.
Statement prepareStatement(sqlite3* d, const char* sql) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(d, sql, -1, &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    return Statement();
  }
  return Statement(st);
}

// A connection to `p`; SQLite's result code in `rc` (the holder may own a
// handle even when the open failed).
Db openDb(const std::string& p, int flags, int& rc) {
  sqlite3* raw = nullptr;
  rc = sqlite3_open_v2(p.c_str(), &raw, flags, nullptr);
  return Db(raw);
}

bool copyFile(const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  if (!in || !out) return false;
  char buf[65536];
  // The last, short chunk makes read() fail but still sets gcount: 70000 bytes arrive as 65536 and
  // then 4464.
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    if (!out.write(buf, in.gcount())) return false;
  }
  // eof tells a finished read from a read error, and the flush brings out write errors still
  // waiting in the buffer.
  return in.eof() && static_cast<bool>(out.flush());
}

// A leading decimal number of `text`, as atoi reads it (spaces, a sign, digits;
// nothing numeric is 0), but saturating at the long long range instead of
// overflowing.
long long leadingDecimal(const char* text) {
  if (!text) return 0;
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  unsigned long long magnitude = 0;
  const unsigned long long limit = negative ? 0x8000000000000000ULL : 0x7fffffffffffffffULL;
  for (; *text >= '0' && *text <= '9'; ++text) {
    const unsigned digit = static_cast<unsigned>(*text - '0');
    // Tested before multiplying, so the product cannot overflow. With the positive limit and a
    // digit of 8, the largest magnitude allowed is 922337203685477579; 9223372036854775808
    // therefore saturates to 9223372036854775807.
    if (magnitude > (limit - digit) / 10) {
      magnitude = limit;
      break;
    }
    magnitude = magnitude * 10 + digit;
  }
  if (!negative) return static_cast<long long>(magnitude);
  // A magnitude of 2^63 has no positive long long to negate, so it is returned directly as
  // LLONG_MIN.
  return magnitude == 0x8000000000000000ULL ? LLONG_MIN : -static_cast<long long>(magnitude);
}

// What an opened file turned out to be.
enum class Kind {
  Store,       // this game's store, intact
  Blank,       // holds nothing yet: becomes a store in place
  Foreign,     // not this game's store: moved aside whole
  Damaged,     // this game's store, failing the integrity check
  Busy,        // locked by another process past the busy time-out
  Unreadable,  // could not be read here (permissions, a read-only folder, I/O)
};
struct Verdict {
  Kind kind;
  std::string why;
};

// The low byte is the primary result code. Extended codes carry detail above it:
// SQLITE_BUSY_SNAPSHOT, 517, masks to 5, which is SQLITE_BUSY.
Verdict fromError(sqlite3* d, int rc) {
  std::string msg = sqlite3_errmsg(d);
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return {Kind::Busy, msg};
    case SQLITE_NOTADB: return {Kind::Foreign, "not a database (" + msg + ")"};
    case SQLITE_CORRUPT: return {Kind::Damaged, "damaged (" + msg + ")"};
    default: return {Kind::Unreadable, msg};
  }
}

// One integer result of a statement; the SQLite result code.
int queryInt(sqlite3* d, const char* sql, long long& out) {
  Statement st = prepareStatement(d, sql);
  if (!st) return sqlite3_extended_errcode(d);
  const int rc = sqlite3_step(st.get());
  if (rc == SQLITE_ROW) {
    out = sqlite3_column_int64(st.get(), 0);
    return SQLITE_OK;
  }
  // No row at all is an error here, since the caller needs a number; fromError then classes it as
  // Unreadable.
  return rc == SQLITE_DONE ? SQLITE_ERROR : sqlite3_extended_errcode(d);
}

// Decides what an opened file is. Every read error is classified by its code,
// so a lock or a read-only folder is never taken for a broken file.
Verdict check(sqlite3* d) {
  long long tables = 0, appId = 0, version = 0;
  // Opening a connection does not yet read the file, so a lock or a file that is no database first
  // shows up in this query.
  int rc = queryInt(d, "SELECT count(*) FROM sqlite_master", tables);
  if (rc == SQLITE_OK) rc = queryInt(d, "PRAGMA application_id", appId);
  if (rc == SQLITE_OK) rc = queryInt(d, "PRAGMA user_version", version);
  if (rc != SQLITE_OK) return fromError(d, rc);
  // True of a file that the open has just created, as well as of an existing empty one.
  if (tables == 0 && appId == 0 && version == 0) return {Kind::Blank, ""};
  if (appId != kApplicationId) return {Kind::Foreign, "a database of another kind"};
  if (version != kSchemaVersion)
    return {Kind::Foreign, "an unknown store version " + std::to_string(version)};
  long long cols = 0;
  // A missing table gives no rows, hence 0, not an error. Extra columns are tolerated; the three
  // named ones are required.
  rc = queryInt(d,
                "SELECT count(*) FROM pragma_table_info('kv') WHERE name IN ('key','type','value')",
                cols);
  if (rc != SQLITE_OK) return fromError(d, rc);
  if (cols != 3) return {Kind::Foreign, "a store without its table"};
  bool ok = false;
  // Comes last because it reads through the whole database, which is worthwhile only for a file
  // already known as this game's store. The argument 1 stops it at the first problem.
  Statement st = prepareStatement(d, "PRAGMA quick_check(1)");
  rc = st ? sqlite3_step(st.get()) : SQLITE_ERROR;
  if (rc == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(st.get(), 0);
    ok = t && std::strcmp(reinterpret_cast<const char*>(t), "ok") == 0;
  } else {
    // No row came back: the check could not run, which may be a lock or an I/O error and not
    // damage.
    return fromError(d, sqlite3_extended_errcode(d));
  }
  if (!ok) return {Kind::Damaged, "damaged (integrity check failed)"};
  return {Kind::Store, ""};
}

// The rows of a store's table, read in full, or nothing when any of it cannot
// be read: a partial table could hold half of a group of values written together.
struct Rows {
  // `value` is an owned duplicate that keeps SQLite's storage class. Rows frees it in clear(), and
  // for that reason cannot be copied.
  struct Row {
    std::string key;
    int type;
    sqlite3_value* value;
  };
  std::vector<Row> rows;
  bool complete = false;
  Rows() = default;
  Rows(const Rows&) = delete;
  Rows& operator=(const Rows&) = delete;
  ~Rows() { clear(); }
  void clear() {
    for (Row& r : rows) sqlite3_value_free(r.value);
    rows.clear();
  }
};

void readAllRows(const std::string& p, Rows& out) {
  out.clear();
  out.complete = false;
  int rc = SQLITE_OK;
  Db d = openDb(p, SQLITE_OPEN_READONLY, rc);
  if (rc == SQLITE_OK) {
    if (Statement st = prepareStatement(d.get(), "SELECT key, type, value FROM kv")) {
      while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(st.get(), 0);
        // A column's value is valid only until the next step, so it is duplicated. The key is
        // built with its byte length, which keeps embedded NULs.
        out.rows.push_back({std::string(k ? reinterpret_cast<const char*>(k) : "",
                                        static_cast<size_t>(sqlite3_column_bytes(st.get(), 0))),
                            sqlite3_column_int(st.get(), 1),
                            sqlite3_value_dup(sqlite3_column_value(st.get(), 2))});
      }
      out.complete = rc == SQLITE_DONE;
    }
  }
  // Stepping may fail after some good rows; those are dropped too.
  if (!out.complete) out.clear();
}

}  // namespace

// The connection, its statements and the transaction state. The public methods hold g_mutex while
// they use it.
struct UserDefault::Impl {
  // Declared before the statements, so that it is destroyed after them.
  Db dbHolder;
  sqlite3* db = nullptr;  // dbHolder's connection
  bool opened = false;  // an open was attempted (db may be in memory)
  // Mirrors SQLite's own transaction state. After a failure it is corrected from
  // sqlite3_get_autocommit, because SQLite may have rolled back by itself.
  bool inTxn = false;
  // Number of beginBatch calls not yet ended. Above 0, flush() does not commit.
  int batchDepth = 0;
  // Set by the first failed write of a batch; later writes are then skipped until the outermost
  // endBatch clears it.
  bool batchFailed = false;
  Mode mode = Mode::Memory;
  // The file in use; empty unless mode is File.
  std::string path;
  // Null while there is no usable connection; get(), write() and allEntries() test for that.
  Statement sGet, sSet, sDel, sAll;

  // Also runs when the singleton is destroyed at normal exit, so pending writes outside a batch
  // are committed then.
  ~Impl() { close(); }

  void logError(const char* what) {
    log("store: %s failed: %s", what, db ? sqlite3_errmsg(db) : "no database");
  }

  bool exec(const char* sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
      log("store: \"%s\" failed: %s", sql, err ? err : sqlite3_errstr(rc));
      sqlite3_free(err);
      return false;
    }
    return true;
  }

  // Statements go before their connection, which would otherwise stay open behind them.
  void finalizeAll() {
    for (Statement* s : {&sGet, &sSet, &sDel, &sAll}) s->reset();
  }

  // `db` and `dbHolder` change together, here and in closeDb() only.
  void adopt(Db d) {
    dbHolder = std::move(d);
    db = dbHolder.get();
  }

  // Closes the connection, which rolls back whatever is still open.
  void closeDb() {
    finalizeAll();
    dbHolder.reset();
    db = nullptr;
  }

  // Returns to the state before the first use, so the next access opens the store afresh, possibly
  // at another path.
  void close() {
    if (db) {
      // An unfinished group must not be saved in part: it is left uncommitted, and closing the
      // connection rolls it back.
      if (batchDepth > 0) log("store: closed inside a batch; its writes are not kept");
      else if (inTxn) commit();
      closeDb();
    }
    opened = false;
    inTxn = false;
    batchDepth = 0;
    batchFailed = false;
    mode = Mode::Memory;
    path.clear();
  }

  // The name carries the UTC time to the second; if it is taken, "-1", "-2" and so on are tried.
  static std::string brokenName(const std::string& p) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string base = p + ".broken-" + stamp;
    std::string name = base;
    for (int i = 1; fileExists(name) && i < 1000; ++i) name = base + "-" + std::to_string(i);
    return name;
  }

  // Moves the file (and its WAL and shared-memory files) aside.
  static std::string moveAside(const std::string& p) {
    std::string dest = brokenName(p);
    if (::rename(p.c_str(), dest.c_str()) != 0) {
      log("store: cannot move %s aside: %s", p.c_str(), std::strerror(errno));
      return std::string();
    }
    // Side files must not stay beside the old path, where SQLite could take them for the fresh
    // store's own. They get the new base name so that they still belong to the moved file; one
    // that cannot be renamed is deleted.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
      std::string side = p + suffix;
      if (fileExists(side)) {
        std::string sideDest = dest + suffix;
        if (::rename(side.c_str(), sideDest.c_str()) != 0) ::unlink(side.c_str());
      }
    }
    return dest;
  }

  // Opens `p` as this run's store. Returns false when the values must start
  // fresh in memory; the file is then left as it is.
  bool openFile(const std::string& p) {
    if (isDirectory(p)) {
      log("store: %s is a folder, not a store file; leaving it as it is", p.c_str());
      return false;
    }
    off_t size = 0, walSize = 0;
    bool existed = fileExists(p, &size);
    // A WAL file begins with a 32-byte header, so only a longer one can hold any pages.
    if (existed && size == 0 && fileExists(p + "-wal", &walSize) && walSize > 32) {
      // A log without its main file cannot be read (SQLite would drop it):
      // both are kept aside.
      const std::string dest = moveAside(p);
      if (dest.empty()) return false;
      log("store: %s is empty beside a log of %lld bytes that cannot be read without it; moved "
          "them to %s and started a fresh store",
          p.c_str(), static_cast<long long>(walSize), dest.c_str());
      existed = false;
    }
    Rows carried;  // values read from a damaged store, for the fresh one
    // The first pass may move an unusable file aside; the second then creates a fresh one at the
    // same path.
    for (int attempt = 0; attempt < 2; ++attempt) {
      int rc = SQLITE_OK;
      Db d = openDb(p, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, rc);
      if (rc != SQLITE_OK) {
        log("store: cannot open %s: %s", p.c_str(), d ? sqlite3_errmsg(d.get()) : sqlite3_errstr(rc));
        d.reset();
        // If no file was there before, there is nothing to copy and the caller falls back to empty
        // memory.
        return existed && loadCopy(p, "it cannot be opened for writing");
      }
      // Set before check(), whose first query may already meet another process's lock.
      sqlite3_busy_timeout(d.get(), g_busyMs);
      const Verdict v = check(d.get());
      switch (v.kind) {
        case Kind::Store:
        case Kind::Blank: {
          const bool blank = v.kind == Kind::Blank;
          // SQLite may fall back to read-only access when read-write is refused, so a successful
          // open does not prove that the file can be written.
          if (sqlite3_db_readonly(d.get(), "main") == 1) {
            d.reset();
            if (blank) {
              log("store: %s cannot be written", p.c_str());
              return false;
            }
            return loadCopy(p, "the file is read-only");
          }
          // Logged for a file that was there already, not for one this open has just created.
          if (blank && existed && attempt == 0)
            log("store: %s holds no data (%lld bytes); starting a fresh store", p.c_str(),
                static_cast<long long>(size));
          // setUp() and insertRows() work on the members, so the connection, path and mode must be
          // in place first.
          adopt(std::move(d));
          path = p;
          mode = Mode::File;
          // setUp() prepares the insert statement that insertRows() needs. `carried` is empty
          // unless a damaged file was read in full.
          if (setUp(blank) && insertRows(carried)) return true;
          closeDb();
          mode = Mode::Memory;
          path.clear();
          // An existing store that cannot be set up may still be readable, so its values are tried
          // as a copy. A blank one has none to save.
          return !blank && loadCopy(p, "it cannot be set up for writing");
        }
        case Kind::Busy:
          // Another process is using the file, so it is neither moved nor copied; this run works
          // in memory.
          d.reset();
          log("store: %s is locked by another process (waited %d ms: %s); leaving it as it is",
              p.c_str(), g_busyMs, v.why.c_str());
          return false;
        case Kind::Unreadable:
          d.reset();
          if (!existed) {
            log("store: cannot create %s: %s", p.c_str(), v.why.c_str());
            return false;
          }
          return loadCopy(p, v.why);
        case Kind::Foreign:
        case Kind::Damaged: {
          // Closed first, so that this connection no longer holds the file while it is read again
          // and renamed.
          d.reset();
          // The fresh file was classed as unusable too; moving files aside again would not help.
          if (attempt == 1) return false;
          // Only this game's own store has rows worth carrying over; a Foreign file is moved
          // without being read.
          if (v.kind == Kind::Damaged) readAllRows(p, carried);
          std::string dest = moveAside(p);
          if (dest.empty()) {
            log("store: %s is %s and cannot be moved aside; leaving it as it is", p.c_str(),
                v.why.c_str());
            return false;
          }
          if (carried.complete)
            log("store: %s is %s; moved it to %s and started a fresh store with its %zu values",
                p.c_str(), v.why.c_str(), dest.c_str(), carried.rows.size());
          else
            log("store: %s is %s; moved it to %s and started a fresh store", p.c_str(),
                v.why.c_str(), dest.c_str());
          // The next pass creates the file, so a failure there has no old contents to load.
          existed = false;
          break;
        }
      }
    }
    return false;
  }

  // Loads the values of a file that cannot be written here into memory: the
  // file and its log are copied to a private temporary folder, opened there
  // (which replays the log) and copied into an in-memory store. The original
  // files are only read.
  bool loadCopy(const std::string& p, const std::string& why) {
    const char* tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/marigold-store-XXXXXX";
    // mkdtemp writes the final name into its argument, so it needs a writable buffer ending in
    // NUL.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) {
      log("store: %s cannot be written (%s) and no copy can be made: %s", p.c_str(), why.c_str(),
          std::strerror(errno));
      return false;
    }
    const std::string dir = buf.data();
    const std::string copy = dir + "/store.sqlite";
    bool loaded = false;
    if (!copyFile(p, copy)) {
      log("store: %s cannot be read (%s)", p.c_str(), why.c_str());
    } else {
      // The log must carry the copy's name plus "-wal", or SQLite would not find it. The
      // shared-memory file is not copied, as SQLite rebuilds it from the log.
      if (fileExists(p + "-wal") && !copyFile(p + "-wal", copy + "-wal"))
        log("store: the log %s-wal cannot be read; using the main file alone", p.c_str());
      loaded = loadIntoMemory(p, copy, why);
    }
    // loadIntoMemory has closed the copy by now. SQLite may have left side files, and rmdir
    // removes only an empty folder.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) ::unlink((copy + suffix).c_str());
    ::rmdir(dir.c_str());
    return loaded;
  }

  // Checks the copy as if it were the store, and takes its values over only when it passes as an
  // intact one.
  bool loadIntoMemory(const std::string& p, const std::string& copy, const std::string& why) {
    bool ok = false;
    int rc = SQLITE_OK;
    Db mem;
    // Read-write, because SQLite may have to create the shared-memory file and recover the log
    // beside the copy.
    Db src = openDb(copy, SQLITE_OPEN_READWRITE, rc);
    if (rc == SQLITE_OK) {
      const Verdict v = check(src.get());
      if (v.kind != Kind::Store) {
        log("store: %s cannot be written (%s) and is %s; leaving it as it is", p.c_str(),
            why.c_str(), v.kind == Kind::Blank ? "empty" : v.why.c_str());
      } else if ((mem = openDb(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, rc)),
                 rc == SQLITE_OK) {
        // Copies the database page by page, so the application id and version come along with the
        // table. The step argument -1 takes all pages at once.
        sqlite3_backup* b = sqlite3_backup_init(mem.get(), "main", src.get(), "main");
        ok = b && sqlite3_backup_step(b, -1) == SQLITE_DONE;
        // Finish must follow a successful init to release the backup. On a null backup it does
        // nothing, and `ok` is already false.
        if (sqlite3_backup_finish(b) != SQLITE_OK) ok = false;
      }
    }
    // Up to here only local holders were used, so a failure leaves the members untouched.
    if (!ok) return false;
    adopt(std::move(mem));
    path.clear();
    mode = Mode::ReadOnlyCopy;
    // The backup brought the table, and the mode is not File, so this only prepares the
    // statements.
    if (!setUp(false)) {
      closeDb();
      mode = Mode::Memory;
      return false;
    }
    log("store: %s cannot be written (%s); its values are loaded into memory for this run and "
        "changes will not be kept",
        p.c_str(), why.c_str());
    return true;
  }

  // Makes the adopted connection usable. The order matters: the table must exist before prepare()
  // compiles statements that name it. On false the caller closes the connection.
  bool setUp(bool blank) {
    if (mode == Mode::File) {
      // WAL: a commit is one append to the log, readers never block the writer.
      std::string journal;
      {
        Statement st = prepareStatement(db, "PRAGMA journal_mode=WAL");
        if (st && sqlite3_step(st.get()) == SQLITE_ROW && sqlite3_column_text(st.get(), 0))
          journal = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
      }
      if (journal != "wal")
        log("store: %s: WAL mode unavailable (journal mode \"%s\")", path.c_str(), journal.c_str());
      // NORMAL in WAL mode: a committed transaction survives a crash of the process;
      // the log is synced at checkpoints.
      exec("PRAGMA synchronous=NORMAL");
    }
    if (blank) {
      // The table and both marks go in together. A crash halfway must not leave a table without
      // its id, which check() would class as Foreign on the next run.
      if (!exec("BEGIN IMMEDIATE")) return false;
      // IF NOT EXISTS allows for another process having set up the same file since check() looked
      // at it.
      bool ok = exec(
                    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, "
                    "type INTEGER NOT NULL, value) WITHOUT ROWID") &&
                exec(("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str()) &&
                exec(("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
      if (!ok || !exec("COMMIT")) {
        exec("ROLLBACK");
        return false;
      }
    }
    return prepare();
  }

  // Parameter 1 is the key, 2 the type code and 3 the value; get(), write(), set() and
  // insertRows() bind by these positions.
  bool prepare() {
    struct {
      Statement* st;
      const char* sql;
    } stmts[] = {
        {&sGet, "SELECT type, value FROM kv WHERE key = ?1"},
        {&sSet, "INSERT OR REPLACE INTO kv (key, type, value) VALUES (?1, ?2, ?3)"},
        {&sDel, "DELETE FROM kv WHERE key = ?1"},
        {&sAll, "SELECT key, type, value FROM kv ORDER BY key"},
    };
    for (auto& s : stmts) {
      *s.st = prepareStatement(db, s.sql);
      if (!*s.st) {
        logError("prepare");
        return false;
      }
    }
    return true;
  }

  // Carries the values read from a damaged store into the fresh one, in one
  // transaction.
  bool insertRows(const Rows& rows) {
    if (rows.rows.empty()) return true;
    if (!begin()) return false;
    bool ok = true;
    sqlite3_stmt* st = sSet.get();
    for (const Rows::Row& r : rows.rows) {
      sqlite3_reset(st);
      sqlite3_bind_text(st, 1, r.key.data(), static_cast<int>(r.key.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int(st, 2, r.type);
      // Binds the value with its original storage class, so nothing is converted on the way.
      sqlite3_bind_value(st, 3, r.value);
      // The step comes before `&& ok`, so the loop goes on after a failure; a single failed row
      // still rolls back the whole transfer.
      ok = sqlite3_step(st) == SQLITE_DONE && ok;
      sqlite3_reset(st);
    }
    sqlite3_clear_bindings(st);
    if (ok) return commit();
    exec("ROLLBACK");
    inTxn = false;
    return false;
  }

  void ensureOpen() {
    if (opened) return;
    // Set before trying, so that a failed open is not repeated at each access.
    opened = true;
    std::string p = g_path.empty() ? UserDefault::defaultStorePath() : g_path;
    std::string dir = dirOf(p);
    // Only logged: if the folder is really missing, opening the file fails next and leads to
    // memory.
    if (!dir.empty() && !mkdirs(dir)) log("store: cannot create folder %s: %s", dir.c_str(), std::strerror(errno));
    if (openFile(p)) return;
    // Clears what the failed attempt left, including `opened`, which is therefore set again.
    close();
    opened = true;
    log("store: keeping values in memory for this run; they will not be saved");
    int rc = SQLITE_OK;
    Db d = openDb(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, rc);
    // Without even an in-memory database the statements stay null: reads give their defaults and
    // writes are dropped.
    if (rc != SQLITE_OK) return;
    adopt(std::move(d));
    if (!setUp(true)) closeDb();
  }

  // IMMEDIATE takes the write lock now, so a conflict with another process shows at the first
  // write, after the busy time-out. The lock is held until the transaction ends.
  bool begin() {
    if (inTxn) return true;
    if (!exec("BEGIN IMMEDIATE")) return false;
    inTxn = true;
    return true;
  }

  // A statement failed: inside a batch the batch is lost; SQLite may have
  // rolled the whole transaction back already.
  void noteFailure() {
    if (batchDepth > 0) batchFailed = true;
    if (db && sqlite3_get_autocommit(db)) inTxn = false;
  }

  // Commits the open transaction. When the commit fails and SQLite keeps the
  // transaction open (a lock), it is retried at the next flush; when SQLite
  // rolled it back (disk full, I/O), those writes are gone and the store keeps
  // its previous values.
  bool commit() {
    if (!inTxn) return true;
    if (exec("COMMIT")) {
      inTxn = false;
      return true;
    }
    if (sqlite3_get_autocommit(db)) {
      inTxn = false;
      log("store: the last writes could not be saved; the store keeps its previous values");
    }
    return false;
  }

  // Ends one level. Unlike commit(), a COMMIT that fails here is not kept for a retry: the group
  // is rolled back at once, so the result is final. For an in-memory store, true means only that
  // the group was applied there.
  bool endBatch() {
    // A call without a matching beginBatch changes nothing.
    if (batchDepth == 0) return true;
    // An inner level commits nothing; it reports whether the batch has been good so far.
    if (--batchDepth > 0) return !batchFailed;
    bool ok = !batchFailed && db;
    // A batch without writes may have no transaction, and then succeeds with nothing to commit.
    if (ok && inTxn && !exec("COMMIT")) ok = false;
    if (ok) {
      inTxn = false;
    } else {
      // Asked of SQLite, not of inTxn: after an automatic rollback a ROLLBACK would itself be an
      // error.
      if (db && !sqlite3_get_autocommit(db)) exec("ROLLBACK");
      inTxn = false;
      log("store: a group of writes could not be saved; the store keeps its previous values");
    }
    batchFailed = false;
    return ok;
  }

  // Looks up `key`; on a hit calls `fn(stmt)` with the row (column 1 is the value).
  template <typename F>
  bool get(const std::string& key, F&& fn) {
    ensureOpen();
    sqlite3_stmt* st = sGet.get();
    if (!st) return false;
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(st);
    bool hit = rc == SQLITE_ROW;
    // The callback must read its columns now, because the reset below ends their validity. A read
    // error is logged and then looks like a missing key.
    if (hit) fn(st);
    else if (rc != SQLITE_DONE) logError("read");
    // A statement left on its row would keep its read open.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return hit;
  }

  // Runs one write statement inside the open transaction.
  template <typename B>
  void write(sqlite3_stmt* s, const std::string& key, const char* what, B&& bind) {
    ensureOpen();
    // After one failure the batch is to be rolled back anyway, so further writes are skipped
    // without another log line.
    if (!s || (batchDepth > 0 && batchFailed)) return;
    // Usually a lock that outlasted the busy time-out. This write is dropped, and a batch around
    // it counts as failed.
    if (!begin()) {
      noteFailure();
      return;
    }
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    // Fills the parameters after the key; a delete has none.
    bind(s);
    if (sqlite3_step(s) != SQLITE_DONE) {
      logError(what);
      noteFailure();
    }
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }

  template <typename B>
  void set(const std::string& key, int type, B&& bindValue) {
    // Needed although write() opens too: sSet.get() is evaluated before write() runs, and on first
    // use it would still be null, losing the value.
    ensureOpen();
    write(sSet.get(), key, "write", [&](sqlite3_stmt* s) {
      // The type code serves allEntries(), which could not otherwise tell a bool from an integer.
      // The getters go by SQLite's storage class instead.
      sqlite3_bind_int(s, 2, type);
      bindValue(s, 3);
    });
  }
};

// Opens nothing yet, so the path, folder name and time-out can still be set before the first
// access.
UserDefault::UserDefault() : impl_(new Impl) {}
UserDefault::~UserDefault() = default;

UserDefault& UserDefault::getInstance() {
  static UserDefault instance;
  return instance;
}

// With HOME=/home/u and the folder name "app" the result is /home/u/.local/share/app/store.sqlite.
std::string UserDefault::defaultStorePath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::string base;
  // A relative XDG_DATA_HOME counts as unset, as the XDG base directory specification asks.
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
      // Without HOME the user's passwd entry gives the home folder; the current folder is the last
      // resort.
      struct passwd* pw = getpwuid(getuid());
      home = pw ? pw->pw_dir : nullptr;
    }
    base = std::string(home ? home : ".") + "/.local/share";
  }
  std::string folder;
  {
    std::lock_guard<std::mutex> lock(g_folderMutex);
    folder = g_dataFolder;
  }
  if (folder.empty()) {
    logOnce("store:no-folder", "store: no data folder name was given; using \"unnamed-app\"");
    folder = "unnamed-app";
  }
  return base + "/" + folder + "/store.sqlite";
}

// Takes effect at the next open; a store that is already open stays where it is.
void UserDefault::setDataFolderName(const std::string& name) {
  std::lock_guard<std::mutex> lock(g_folderMutex);
  g_dataFolder = name;
}

void UserDefault::setStorePath(const std::string& path) {
  UserDefault& self = getInstance();
  std::lock_guard<std::mutex> lock(g_mutex);
  // Commits pending writes to the old store, unless a batch is open, before the path changes. The
  // new path is opened at the next access, and an empty one means the default.
  self.impl_->close();
  g_path = path;
}

void UserDefault::setBusyTimeout(int ms) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // A negative time-out becomes 0, meaning no waiting. The value is kept for later opens and
  // applied to an open connection at once.
  g_busyMs = ms < 0 ? 0 : ms;
  if (getInstance().impl_->db) sqlite3_busy_timeout(getInstance().impl_->db, g_busyMs);
}

// Closes the store but keeps the configured path, so the next access reads the file again. Values
// that lived only in memory are gone.
void UserDefault::reset() {
  UserDefault& self = getInstance();
  std::lock_guard<std::mutex> lock(g_mutex);
  self.impl_->close();
}

// Converts by what is stored, not by the recorded type: 2.9 reads as 2, the text "12abc" as 12,
// and 3000000000 as INT_MAX. A missing key, a null or a blob gives `def`.
int UserDefault::getIntegerForKey(const std::string& key, int def) {
  std::lock_guard<std::mutex> lock(g_mutex);
  int out = def;
  impl_->get(key, [&](sqlite3_stmt* s) {
    long long v = 0;
    switch (sqlite3_column_type(s, 1)) {
      case SQLITE_INTEGER: v = sqlite3_column_int64(s, 1); break;
      case SQLITE_FLOAT: {
        const double d = sqlite3_column_double(s, 1);
        if (std::isnan(d)) return;
        // Truncated toward zero; beyond the long long range only the sign matters.
        if (d > -9.0e18 && d < 9.0e18) v = static_cast<long long>(d);
        else v = d > 0 ? LLONG_MAX : LLONG_MIN;
        break;
      }
      case SQLITE_TEXT: v = leadingDecimal(reinterpret_cast<const char*>(sqlite3_column_text(s, 1))); break;
      default: return;  // null or blob: not a number
    }
    if (v > INT_MAX || v < INT_MIN) {
      out = v > INT_MAX ? INT_MAX : INT_MIN;
      // Asked for last, since reading a number as text may convert the column in place.
      const unsigned char* text = sqlite3_column_text(s, 1);
      logOnce("store-int-range:" + key, "store: %s holds %s, outside the integer range; reading %d",
              key.c_str(), text ? reinterpret_cast<const char*>(text) : "?", out);
      return;
    }
    out = static_cast<int>(v);
  });
  return out;
}

bool UserDefault::getBoolForKey(const std::string& key, bool def) {
  std::lock_guard<std::mutex> lock(g_mutex);
  bool out = def;
  impl_->get(key, [&](sqlite3_stmt* s) {
    switch (sqlite3_column_type(s, 1)) {
      case SQLITE_TEXT: {
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        // "true" and text starting with a non-zero number are true. Other text, such as "yes" or
        // "", is false and not `def`.
        out = t && (std::strcmp(t, "true") == 0 || leadingDecimal(t) != 0);
        break;
      }
      case SQLITE_INTEGER: out = sqlite3_column_int64(s, 1) != 0; break;
      case SQLITE_FLOAT: out = sqlite3_column_double(s, 1) != 0.0; break;
      default: break;
    }
  });
  return out;
}

float UserDefault::getFloatForKey(const std::string& key, float def) {
  // Takes no lock here: getDoubleForKey locks g_mutex itself, and locking twice would hang.
  const double d = getDoubleForKey(key, def);
  // A double beyond the float range has no float value: hold it at the largest.
  if (d > FLT_MAX) return FLT_MAX;
  if (d < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(d);
}

double UserDefault::getDoubleForKey(const std::string& key, double def) {
  std::lock_guard<std::mutex> lock(g_mutex);
  double out = def;
  // SQLite does the conversion: the text "1.5x" gives 1.5, and text without a number gives 0. A
  // row that exists therefore does not fall back to `def`.
  impl_->get(key, [&](sqlite3_stmt* s) { out = sqlite3_column_double(s, 1); });
  return out;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& def) {
  std::lock_guard<std::mutex> lock(g_mutex);
  std::string out = def;
  impl_->get(key, [&](sqlite3_stmt* s) {
    const unsigned char* t = sqlite3_column_text(s, 1);
    // Asked for after the text, so that it is the length of the text form. A stored integer 5
    // comes back as "5", and a null as "".
    int n = sqlite3_column_bytes(s, 1);
    out.assign(t ? reinterpret_cast<const char*>(t) : "", t ? static_cast<size_t>(n) : 0);
  });
  return out;
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
  std::lock_guard<std::mutex> lock(g_mutex);
  impl_->set(key, kTInt, [&](sqlite3_stmt* s, int i) { sqlite3_bind_int64(s, i, value); });
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
  std::lock_guard<std::mutex> lock(g_mutex);
  impl_->set(key, kTBool, [&](sqlite3_stmt* s, int i) { sqlite3_bind_int(s, i, value ? 1 : 0); });
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Widening a float to a double is exact, so the same float comes back.
  impl_->set(key, kTFloat, [&](sqlite3_stmt* s, int i) { sqlite3_bind_double(s, i, value); });
}

void UserDefault::setDoubleForKey(const std::string& key, double value) {
  std::lock_guard<std::mutex> lock(g_mutex);
  impl_->set(key, kTDouble, [&](sqlite3_stmt* s, int i) { sqlite3_bind_double(s, i, value); });
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
  std::lock_guard<std::mutex> lock(g_mutex);
  impl_->set(key, kTString, [&](sqlite3_stmt* s, int i) {
    // The length is passed explicitly, so a NUL inside the text is stored with the rest.
    sqlite3_bind_text(s, i, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  });
}

bool UserDefault::hasKey(const std::string& key) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // A row counts even when its value is null. A failed read gives false as well.
  return impl_->get(key, [](sqlite3_stmt*) {});
}

void UserDefault::deleteValueForKey(const std::string& key) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Opened first for the same reason as in set(): sDel.get() is evaluated before write() runs.
  impl_->ensureOpen();
  impl_->write(impl_->sDel.get(), key, "delete", [](sqlite3_stmt*) {});
}

void UserDefault::flush() {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Does nothing for a store not yet opened, nor inside a batch, whose writes must be saved
  // together.
  if (impl_->db && impl_->batchDepth == 0) impl_->commit();
}

void UserDefault::beginBatch() {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Opened before counting: a failed open passes through close(), which sets batchDepth back to 0.
  impl_->ensureOpen();
  ++impl_->batchDepth;
}

bool UserDefault::endBatch() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return impl_->endBatch();
}

const char* UserDefault::typeName(Type t) {
  switch (t) {
    case Type::Integer: return "integer";
    case Type::Bool: return "bool";
    case Type::Float: return "float";
    case Type::Double: return "double";
    case Type::String: return "string";
  }
  return "string";
}

// Lists the entries in key order with their values as text. Writes not yet committed are included,
// since they are on the same connection.
std::vector<UserDefault::Entry> UserDefault::allEntries() {
  std::lock_guard<std::mutex> lock(g_mutex);
  std::vector<Entry> out;
  impl_->ensureOpen();
  sqlite3_stmt* s = impl_->sAll.get();
  if (!s) return out;
  sqlite3_reset(s);
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    Entry e;
    const unsigned char* k = sqlite3_column_text(s, 0);
    e.key.assign(k ? reinterpret_cast<const char*>(k) : "", sqlite3_column_bytes(s, 0));
    int t = sqlite3_column_int(s, 1);
    switch (t) {
      case kTInt: e.type = Type::Integer; e.value = std::to_string(sqlite3_column_int64(s, 2)); break;
      case kTBool: e.type = Type::Bool; e.value = sqlite3_column_int64(s, 2) ? "true" : "false"; break;
      case kTFloat:
      case kTDouble: {
        e.type = t == kTFloat ? Type::Float : Type::Double;
        char buf[64];
        // Nine and seventeen significant digits are enough to restore a float and a double
        // exactly; 0.1f prints as 0.100000001.
        std::snprintf(buf, sizeof buf, t == kTFloat ? "%.9g" : "%.17g", sqlite3_column_double(s, 2));
        e.value = buf;
        break;
      }
      // A type code not known here is listed as text too.
      default: {
        e.type = Type::String;
        const unsigned char* v = sqlite3_column_text(s, 2);
        e.value.assign(v ? reinterpret_cast<const char*>(v) : "", v ? sqlite3_column_bytes(s, 2) : 0);
      }
    }
    out.push_back(std::move(e));
  }
  // After a read error the entries gathered so far are still returned.
  if (rc != SQLITE_DONE) impl_->logError("listing");
  sqlite3_reset(s);
  return out;
}

std::string UserDefault::storePath() {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Opening settles whether the file can be used, so the answer is the store really in use: ""
  // when the values are in memory.
  impl_->ensureOpen();
  return impl_->path;
}

UserDefault::Mode UserDefault::mode() {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Opens the store for the same reason; before that the mode would just be the initial Memory.
  impl_->ensureOpen();
  return impl_->mode;
}

}  // namespace engine

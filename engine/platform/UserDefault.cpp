#include "engine/platform/UserDefault.h"

#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Identifies a file as this game's store ("MGRS").
constexpr int kApplicationId = 0x4D475253;
constexpr int kSchemaVersion = 1;

// Type codes kept in the table.
constexpr int kTInt = 1, kTBool = 2, kTFloat = 3, kTDouble = 4, kTString = 5;

std::mutex g_mutex;
std::string g_path;  // configured path; empty = default
std::mutex g_folderMutex;  // not g_mutex: defaultStorePath() runs under it too
std::string g_dataFolder;  // the application's folder under the user's data folder

bool mkdirs(const std::string& dir) {
  if (dir.empty()) return true;
  std::string cur;
  size_t pos = 0;
  while (pos != std::string::npos) {
    pos = dir.find('/', pos + 1);
    cur = dir.substr(0, pos);
    if (cur.empty()) continue;
    if (::mkdir(cur.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat st;
  return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string dirOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  return path.substr(0, slash == 0 ? 1 : slash);
}

// Owners of SQLite handles: the connection is closed and a statement finalised
// when its holder goes.
struct CloseDb {
  void operator()(sqlite3* d) const { sqlite3_close_v2(d); }
};
struct FinalizeStatement {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

Statement prepareStatement(sqlite3* d, const char* sql) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(d, sql, -1, &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    return Statement();
  }
  return Statement(st);
}

bool fileExists(const std::string& p, off_t* size = nullptr) {
  struct stat st;
  if (::stat(p.c_str(), &st) != 0) return false;
  if (size) *size = st.st_size;
  return true;
}

}  // namespace

struct UserDefault::Impl {
  // Declared before the statements, so that it is destroyed after them.
  Db dbHolder;
  sqlite3* db = nullptr;  // dbHolder's connection
  bool opened = false;  // an open was attempted (db may be the in-memory fallback)
  bool inTxn = false;
  std::string path;
  Statement sGet, sSet, sDel, sAll;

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

  // One integer result of a statement; false on any error.
  static bool queryInt(sqlite3* d, const char* sql, long long& out) {
    Statement st = prepareStatement(d, sql);
    if (!st) return false;
    bool ok = sqlite3_step(st.get()) == SQLITE_ROW;
    if (ok) out = sqlite3_column_int64(st.get(), 0);
    return ok;
  }

  void finalizeAll() {
    for (Statement* s : {&sGet, &sSet, &sDel, &sAll}) s->reset();
  }

  void adopt(Db d) {
    dbHolder = std::move(d);
    db = dbHolder.get();
  }

  void closeDb() {
    finalizeAll();
    dbHolder.reset();
    db = nullptr;
  }

  void close() {
    if (db) {
      if (inTxn) commit();
      closeDb();
    }
    opened = false;
    inTxn = false;
  }

  // Checks an opened file. Returns "" when it is this game's store (or holds
  // nothing at all), else the reason it is not.
  std::string check(sqlite3* d, bool& blank) {
    blank = false;
    long long tables = 0, appId = 0, version = 0;
    if (!queryInt(d, "SELECT count(*) FROM sqlite_master", tables))
      return std::string("not a readable database (") + sqlite3_errmsg(d) + ")";
    if (!queryInt(d, "PRAGMA application_id", appId) ||
        !queryInt(d, "PRAGMA user_version", version))
      return std::string("unreadable header (") + sqlite3_errmsg(d) + ")";
    if (tables == 0 && appId == 0 && version == 0) {
      blank = true;
      return std::string();
    }
    if (appId != kApplicationId) return "a database of another kind";
    if (version != kSchemaVersion) return "an unknown store version " + std::to_string(version);
    long long cols = 0;
    if (!queryInt(d,
                  "SELECT count(*) FROM pragma_table_info('kv') WHERE "
                  "name IN ('key','type','value')",
                  cols) ||
        cols != 3)
      return "a store without its table";
    std::string result = "damaged (integrity check failed)";
    Statement st = prepareStatement(d, "PRAGMA quick_check(1)");
    if (st && sqlite3_step(st.get()) == SQLITE_ROW) {
      const unsigned char* t = sqlite3_column_text(st.get(), 0);
      if (t && std::strcmp(reinterpret_cast<const char*>(t), "ok") == 0) result.clear();
    }
    return result;
  }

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
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
      std::string side = p + suffix;
      if (fileExists(side)) {
        std::string sideDest = dest + suffix;
        if (::rename(side.c_str(), sideDest.c_str()) != 0) ::unlink(side.c_str());
      }
    }
    return dest;
  }

  bool openFile(const std::string& p) {
    off_t size = 0;
    bool existed = fileExists(p, &size);
    for (int attempt = 0; attempt < 2; ++attempt) {
      sqlite3* raw = nullptr;
      int rc = sqlite3_open_v2(p.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
      Db d(raw);
      if (rc != SQLITE_OK) {
        log("store: cannot open %s: %s", p.c_str(), d ? sqlite3_errmsg(d.get()) : sqlite3_errstr(rc));
        return false;
      }
      sqlite3_busy_timeout(d.get(), 2000);
      bool blank = false;
      std::string why = check(d.get(), blank);
      if (why.empty()) {
        if (blank && existed && attempt == 0)
          log("store: %s holds no data (%lld bytes); starting a fresh store", p.c_str(),
              static_cast<long long>(size));
        adopt(std::move(d));
        path = p;
        return setUp(blank);
      }
      d.reset();
      if (attempt == 1) break;
      std::string dest = moveAside(p);
      if (dest.empty()) return false;
      log("store: %s is %s; moved it to %s and started a fresh store", p.c_str(), why.c_str(),
          dest.c_str());
      existed = false;
    }
    return false;
  }

  bool setUp(bool blank) {
    // WAL: a commit is one append to the log, readers never block the writer.
    std::string mode;
    {
      Statement st = prepareStatement(db, "PRAGMA journal_mode=WAL");
      if (st && sqlite3_step(st.get()) == SQLITE_ROW && sqlite3_column_text(st.get(), 0))
        mode = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
    }
    if (mode != "wal" && mode != "memory")
      log("store: %s: WAL mode unavailable (journal mode \"%s\")", path.c_str(), mode.c_str());
    // NORMAL in WAL mode: a committed transaction survives a crash of the process;
    // the log is synced at checkpoints.
    exec("PRAGMA synchronous=NORMAL");
    if (blank) {
      if (!exec("BEGIN IMMEDIATE")) return false;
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

  void ensureOpen() {
    if (opened) return;
    opened = true;
    std::string p = g_path.empty() ? UserDefault::defaultStorePath() : g_path;
    std::string dir = dirOf(p);
    if (!dir.empty() && !mkdirs(dir)) log("store: cannot create folder %s: %s", dir.c_str(), std::strerror(errno));
    if (openFile(p)) return;
    close();
    opened = true;
    log("store: keeping values in memory for this run; they will not be saved");
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open(":memory:", &raw);
    Db d(raw);
    if (rc != SQLITE_OK) return;
    adopt(std::move(d));
    path.clear();
    if (!setUp(true)) closeDb();
  }

  bool begin() {
    if (inTxn) return true;
    if (!exec("BEGIN IMMEDIATE")) return false;
    inTxn = true;
    return true;
  }

  void commit() {
    if (!inTxn) return;
    inTxn = false;
    if (!exec("COMMIT")) {
      // The transaction stays open when COMMIT fails (busy); retry at the next flush.
      if (!sqlite3_get_autocommit(db)) inTxn = true;
    }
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
    if (hit) fn(st);
    else if (rc != SQLITE_DONE) logError("read");
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return hit;
  }

  template <typename B>
  void set(const std::string& key, int type, B&& bindValue) {
    ensureOpen();
    sqlite3_stmt* st = sSet.get();
    if (!st || !begin()) return;
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 2, type);
    bindValue(st, 3);
    if (sqlite3_step(st) != SQLITE_DONE) logError("write");
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
  }
};

UserDefault::UserDefault() : impl_(new Impl) {}
UserDefault::~UserDefault() = default;

UserDefault& UserDefault::getInstance() {
  static UserDefault instance;
  return instance;
}

std::string UserDefault::defaultStorePath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::string base;
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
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

void UserDefault::setDataFolderName(const std::string& name) {
  std::lock_guard<std::mutex> lock(g_folderMutex);
  g_dataFolder = name;
}

void UserDefault::setStorePath(const std::string& path) {
  UserDefault& self = getInstance();
  std::lock_guard<std::mutex> lock(g_mutex);
  self.impl_->close();
  g_path = path;
}

void UserDefault::reset() {
  UserDefault& self = getInstance();
  std::lock_guard<std::mutex> lock(g_mutex);
  self.impl_->close();
}

int UserDefault::getIntegerForKey(const std::string& key, int def) {
  std::lock_guard<std::mutex> lock(g_mutex);
  int out = def;
  impl_->get(key, [&](sqlite3_stmt* s) { out = static_cast<int>(sqlite3_column_int64(s, 1)); });
  return out;
}

bool UserDefault::getBoolForKey(const std::string& key, bool def) {
  std::lock_guard<std::mutex> lock(g_mutex);
  bool out = def;
  impl_->get(key, [&](sqlite3_stmt* s) {
    if (sqlite3_column_type(s, 1) == SQLITE_TEXT) {
      const char* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
      out = t && (std::strcmp(t, "true") == 0 || std::atoll(t) != 0);
    } else {
      out = sqlite3_column_int64(s, 1) != 0;
    }
  });
  return out;
}

float UserDefault::getFloatForKey(const std::string& key, float def) {
  return static_cast<float>(getDoubleForKey(key, def));
}

double UserDefault::getDoubleForKey(const std::string& key, double def) {
  std::lock_guard<std::mutex> lock(g_mutex);
  double out = def;
  impl_->get(key, [&](sqlite3_stmt* s) { out = sqlite3_column_double(s, 1); });
  return out;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& def) {
  std::lock_guard<std::mutex> lock(g_mutex);
  std::string out = def;
  impl_->get(key, [&](sqlite3_stmt* s) {
    const unsigned char* t = sqlite3_column_text(s, 1);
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
  impl_->set(key, kTFloat, [&](sqlite3_stmt* s, int i) { sqlite3_bind_double(s, i, value); });
}

void UserDefault::setDoubleForKey(const std::string& key, double value) {
  std::lock_guard<std::mutex> lock(g_mutex);
  impl_->set(key, kTDouble, [&](sqlite3_stmt* s, int i) { sqlite3_bind_double(s, i, value); });
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
  std::lock_guard<std::mutex> lock(g_mutex);
  impl_->set(key, kTString, [&](sqlite3_stmt* s, int i) {
    sqlite3_bind_text(s, i, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  });
}

bool UserDefault::hasKey(const std::string& key) {
  std::lock_guard<std::mutex> lock(g_mutex);
  return impl_->get(key, [](sqlite3_stmt*) {});
}

void UserDefault::deleteValueForKey(const std::string& key) {
  std::lock_guard<std::mutex> lock(g_mutex);
  impl_->ensureOpen();
  if (!impl_->sDel || !impl_->begin()) return;
  sqlite3_stmt* s = impl_->sDel.get();
  sqlite3_reset(s);
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(s) != SQLITE_DONE) impl_->logError("delete");
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
}

void UserDefault::flush() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (impl_->db) impl_->commit();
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
        std::snprintf(buf, sizeof buf, t == kTFloat ? "%.9g" : "%.17g", sqlite3_column_double(s, 2));
        e.value = buf;
        break;
      }
      default: {
        e.type = Type::String;
        const unsigned char* v = sqlite3_column_text(s, 2);
        e.value.assign(v ? reinterpret_cast<const char*>(v) : "", v ? sqlite3_column_bytes(s, 2) : 0);
      }
    }
    out.push_back(std::move(e));
  }
  if (rc != SQLITE_DONE) impl_->logError("listing");
  sqlite3_reset(s);
  return out;
}

std::string UserDefault::storePath() {
  std::lock_guard<std::mutex> lock(g_mutex);
  impl_->ensureOpen();
  return impl_->path;
}

}  // namespace engine

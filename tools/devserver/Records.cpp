/*
 * Keeps one row per device and a log of requests, through short-lived prepared statements on a
 * single SQLite connection. Opening comes first, since it creates the tables that the other calls
 * write to. Logging and updating take the same mutex, so a request logged by one thread cannot
 * land inside a transaction another has open. An update is one transaction: it creates the row if
 * needed, applies the upload and reads the row back, and a failure on the way rolls everything
 * back and returns nothing.
 */
#include "Records.h"

#include <chrono>
#include <random>

namespace devserver {
namespace {

// The columns of the totals, in the order of Records::kTotals.
const char* const kColumns[10] = {"total_coin",  "total_gems", "game_level", "game_level_prog_total",
                                  "game_level_prog_calculation", "global_win_amount", "booster2x",
                                  "booster3x",   "booster5x",  "booster10x"};

long long nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// A user id of 12 letters and digits.
std::string newUserId() {
  static const char kChars[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // The generator is shared by all calls and has no lock of its own; update() calls this function
  // while it holds mutex_.
  static std::mt19937 rng{std::random_device{}()};
  // Both ends are included: 0 to 61 index the 62 characters, so the terminating zero of kChars is
  // not picked.
  std::uniform_int_distribution<int> pick(0, 61);
  std::string id;
  for (int i = 0; i < 12; ++i) id += kChars[pick(rng)];
  return id;
}

// A prepared statement, finalised when it goes.
class Statement {
 public:
  // SQL that does not compile leaves st_ null; step() and run() then return false, so a chain of
  // binds ends as an ordinary failure.
  Statement(sqlite3* db, const std::string& sql) { sqlite3_prepare_v2(db, sql.c_str(), -1, &st_, nullptr); }
  ~Statement() { sqlite3_finalize(st_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return st_ != nullptr; }
  Statement& bind(int i, const std::string& v) {
    // SQLITE_TRANSIENT has SQLite copy the text at once, so the caller's string may go before the
    // statement runs.
    sqlite3_bind_text(st_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& bind(int i, long long v) {
    sqlite3_bind_int64(st_, i, v);
    return *this;
  }
  Statement& bindNull(int i) {
    sqlite3_bind_null(st_, i);
    return *this;
  }
  bool step() { return st_ && sqlite3_step(st_) == SQLITE_ROW; }
  bool run() { return st_ && sqlite3_step(st_) == SQLITE_DONE; }
  bool isNull(int col) const { return sqlite3_column_type(st_, col) == SQLITE_NULL; }
  std::string text(int col) const {
    const unsigned char* t = sqlite3_column_text(st_, col);
    // A NULL column becomes "", which is why the mission, where the two differ, is tested with
    // isNull() first.
    return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(st_, col)) : std::string();
  }

 private:
  sqlite3_stmt* st_ = nullptr;
};

}  // namespace

// Paired with kColumns by position: entry 3 here, gameLevelProgTotal, is stored in
// game_level_prog_total. Reordering one array alone would mix up the totals.
const char* const Records::kTotals[10] = {"totalCoin",        "totalGems",  "gameLevel", "gameLevelProgTotal",
                                          "gameLevelProgCalculation", "globalWinAmount", "booster2x",
                                          "booster3x",        "booster5x",  "booster10x"};

bool Records::open(const std::string& path, std::string& error) {
  if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
    error = std::string("cannot open ") + path + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
    return false;
  }
  sqlite3_busy_timeout(db_, 2000);
  std::string users = "CREATE TABLE IF NOT EXISTS users(device_id TEXT PRIMARY KEY, unique_id TEXT NOT NULL";
  for (const char* c : kColumns) users += std::string(", ") + c + " TEXT";
  users += ", mission TEXT, first_time_uploads INTEGER NOT NULL DEFAULT 0, updated_ms INTEGER)";
  if (!exec("PRAGMA journal_mode=WAL") || !exec(users.c_str()) ||
      !exec("CREATE TABLE IF NOT EXISTS requests(seq INTEGER PRIMARY KEY AUTOINCREMENT, path TEXT, "
            "body TEXT, received_ms INTEGER)")) {
    error = std::string("cannot set up ") + path + ": " + sqlite3_errmsg(db_);
    return false;
  }
  return true;
}

Records::~Records() {
  if (db_) sqlite3_close(db_);
}

bool Records::exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

void Records::logRequest(const std::string& path, const std::string& body) {
  std::lock_guard<std::mutex> lock(mutex_);
  Statement(db_, "INSERT INTO requests(path, body, received_ms) VALUES(?, ?, ?)")
      .bind(1, path)
      .bind(2, body)
      .bind(3, nowMs())
      .run();
}

std::optional<UserRecord> Records::update(const std::string& deviceId,
                                          const std::map<std::string, std::string>& upload) {
  std::lock_guard<std::mutex> lock(mutex_);
  // IMMEDIATE takes the write lock now, so any wait for another writer happens before a row has
  // changed.
  if (!exec("BEGIN IMMEDIATE")) return std::nullopt;
  // A new id is drawn on each call, but for a known device the primary key makes SQLite ignore the
  // insert, which still counts as success; the device keeps its first id.
  bool ok = Statement(db_, "INSERT OR IGNORE INTO users(device_id, unique_id, updated_ms) VALUES(?, ?, ?)")
                .bind(1, deviceId)
                .bind(2, newUserId())
                .bind(3, nowMs())
                .run();
  // The game sends its totals together with its user id.
  if (ok && upload.count("unique_id")) {
    std::string sql = "UPDATE users SET updated_ms = ?";
    for (const char* c : kColumns) sql += std::string(", ") + c + " = ?";
    sql += ", mission = ? WHERE device_id = ?";
    Statement st(db_, sql);
    int i = 1;
    st.bind(i++, nowMs());
    // Parameter 1 is the time, 2 to 11 are the totals, 12 is the mission and 13 the device id. A
    // field missing from the upload is bound as NULL and so clears the stored value.
    for (const char* field : kTotals) {
      auto it = upload.find(field);
      if (it == upload.end()) st.bindNull(i++); else st.bind(i++, it->second);
    }
    auto mission = upload.find("mission");
    if (mission == upload.end()) st.bindNull(i++); else st.bind(i++, mission->second);
    st.bind(i, deviceId);
    ok = st.run();
  }
  if (ok && upload.count("isUpdateFirstTimeData")) {
    ok = Statement(db_, "UPDATE users SET first_time_uploads = first_time_uploads + 1 WHERE device_id = ?")
             .bind(1, deviceId)
             .run();
  }
  std::optional<UserRecord> out;
  if (ok) {
    std::string sql = "SELECT unique_id";
    for (const char* c : kColumns) sql += std::string(", ") + c;
    sql += ", mission FROM users WHERE device_id = ?";
    Statement st(db_, sql);
    st.bind(1, deviceId);
    if (st.step()) {
      UserRecord r;
      r.uniqueId = st.text(0);
      // Column 0 holds the user id, so total c sits in column c + 1 and the mission in column 11.
      for (int c = 0; c < 10; ++c) r.totals[kTotals[c]] = st.text(c + 1);
      if (!st.isNull(11)) r.mission = st.text(11);
      out = std::move(r);
    }
  }
  exec(out ? "COMMIT" : "ROLLBACK");
  return out;
}

}  // namespace devserver

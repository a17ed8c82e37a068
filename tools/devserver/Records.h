#pragma once
// The development server's records, in SQLite: one row per device with the
// user id the server gave it and the totals and mission record it last
// uploaded, and every request received (path and body), for tests to read.
//
//   users(device_id PRIMARY KEY, unique_id, total_coin, total_gems, game_level,
//         game_level_prog_total, game_level_prog_calculation, global_win_amount,
//         booster2x, booster3x, booster5x, booster10x, mission,
//         first_time_uploads, updated_ms)
//   requests(seq PRIMARY KEY, path, body, received_ms)
//
// The totals are kept as the text the game sent. One connection, used by the
// server's worker threads one at a time.
#include <sqlite3.h>

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace devserver {

// A device's record as the answer gives it back ("" for a total never
// uploaded; no mission when none was uploaded).
struct UserRecord {
  std::string uniqueId;
  std::map<std::string, std::string> totals;  // by the body's field name
  std::optional<std::string> mission;
};

class Records {
 public:
  // The body fields the server keeps, in the order of the answer.
  static const char* const kTotals[10];

  // Opens (creating) the database; false with a message when it cannot.
  bool open(const std::string& path, std::string& error);
  ~Records();

  void logRequest(const std::string& path, const std::string& body);
  // The record of `deviceId`, created with a fresh user id on first contact.
  // `upload` holds the body's fields; when it carries the totals (the game
  // sends them with its user id) they replace the stored ones.
  std::optional<UserRecord> update(const std::string& deviceId,
                                   const std::map<std::string, std::string>& upload);

 private:
  bool exec(const char* sql);
  sqlite3* db_ = nullptr;
  std::mutex mutex_;
};

}  // namespace devserver

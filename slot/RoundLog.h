#pragma once
// The round history: every finished spin of the play screen appends one line
// of JSON (slot/rules/RoundRecord.h) to "rounds.jsonl" beside the store, so a
// player's "I won but wasn't paid" can be answered from the device.
//
// Keeping: the file holds up to `roundsPerFile` lines (10,000). The line that
// would pass that first moves the file to "rounds.1.jsonl" (replacing the one
// before) and starts a new one, so the last 10,000 rounds are always there:
// read "rounds.1.jsonl", then "rounds.jsonl".
//
// Safety: a line goes out in one write on a file opened for appending and is
// synced to the disk before append() returns; lines already written are never
// touched again. A line cut short (a crash mid-write, a full disk) can only be
// the last one of the file: a failed write is cut off at once, and the first
// append of a process cuts off a cut line left by an earlier crash, so a
// reader never sees two records run together. Moving a full file aside is a
// rename. A failure is logged once per kind and never stops the game; the
// next append tries again.
//
// Threads: the game thread only.
#include <cstddef>
#include <cstdint>
#include <string>

#include "slot/rules/RoundRecord.h"

namespace slot {

class RoundLog {
 public:
  static constexpr size_t kRoundsPerFile = 10000;

  explicit RoundLog(std::string path, size_t roundsPerFile = kRoundsPerFile);
  ~RoundLog();
  RoundLog(const RoundLog&) = delete;
  RoundLog& operator=(const RoundLog&) = delete;

  // Appends the record as one line; false (logged) when it could not be written.
  bool append(const RoundRecord& record);
  // Appends `line` (a line of JSON without its line break).
  bool appendLine(const std::string& line);

  const std::string& path() const { return path_; }
  // Where the full file goes: "rounds.1.jsonl" for "rounds.jsonl".
  std::string previousPath() const;
  // Lines in the current file (known once the file is open).
  size_t lines() const { return lines_; }

  // The history beside the store in use: "rounds.jsonl" in the folder of the
  // store file. Null when the store has no file (its values live in memory
  // and are not kept, and neither are the rounds); logged once.
  static RoundLog* forStore();

 private:
  bool open();
  bool rotate();
  void close();

  std::string path_;
  size_t roundsPerFile_;
  int fd_ = -1;
  size_t lines_ = 0;
};

}  // namespace slot

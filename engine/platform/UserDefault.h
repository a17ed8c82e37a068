#pragma once
// The game's persistent key/value store, on SQLite in WAL mode.
//
// Values are integers, booleans, floats, doubles or strings. A key never written
// reads as 0 / false / 0.0 / "" or the caller's default. Writes go into an open
// transaction and become durable at flush(); a committed value survives a crash
// of the process. Writes that belong together go into a batch (below), which
// commits all of them or none.
//
// Opening never loses a player's file:
// - a file that is not this game's store (not SQLite, another schema, another
//   version) or fails SQLite's integrity check is moved aside under a dated name
//   ("<file>.broken-YYYYMMDD-HHMMSS") and a fresh store starts; from a damaged
//   store whose whole table can still be read, every value is carried over;
// - a file locked by another process is waited for (the busy time-out); if it
//   stays locked the file is left as it is and this run keeps its values in
//   memory;
// - a file that can be read but not written (read-only file or folder) is
//   loaded into memory: the player's values are there, changes are not kept;
// - when no file can be opened at all the store lives in memory for this run.
// Each of these is logged. Safe to call from any thread.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class UserDefault {
 public:
  enum class Type { Integer, Bool, Float, Double, String };
  struct Entry {
    std::string key;
    Type type;
    std::string value;  // decimal text for numbers, "true"/"false" for booleans
  };
  // Where this run's values live.
  enum class Mode {
    File,          // the store file: writes are kept
    ReadOnlyCopy,  // the file's values, copied into memory: writes are not kept
    Memory,        // nothing could be loaded: a fresh store in memory
  };

  // Opens the store on first use.
  static UserDefault& getInstance();
  // Sets the store file; an open store is flushed and closed and the next use
  // opens the new file. An empty path means the default.
  static void setStorePath(const std::string& path);
  // The application's folder under the user's data folder, for the default
  // path; given by the application before the store's first use.
  static void setDataFolderName(const std::string& name);
  // $XDG_DATA_HOME/<data folder>/store.sqlite, else
  // ~/.local/share/<data folder>/store.sqlite. Without a data folder name the
  // folder is "unnamed-app" (logged once).
  static std::string defaultStorePath();
  // How long an open or a write waits for another process's lock (default 2000 ms).
  static void setBusyTimeout(int ms);
  // Flushes and closes the store; the next use reopens it.
  static void reset();

  // An integer stored outside the int range reads as the nearest int (logged
  // once per key), never wrapped. A real is truncated toward zero and clamped
  // the same way; text is read as a leading decimal number ("12abc" is 12,
  // "abc" is 0); anything else reads as `def`.
  int getIntegerForKey(const std::string& key, int def = 0);
  bool getBoolForKey(const std::string& key, bool def = false);
  float getFloatForKey(const std::string& key, float def = 0.0f);
  double getDoubleForKey(const std::string& key, double def = 0.0);
  std::string getStringForKey(const std::string& key, const std::string& def = std::string());

  void setIntegerForKey(const std::string& key, int value);
  void setBoolForKey(const std::string& key, bool value);
  void setFloatForKey(const std::string& key, float value);
  void setDoubleForKey(const std::string& key, double value);
  void setStringForKey(const std::string& key, const std::string& value);

  bool hasKey(const std::string& key);
  void deleteValueForKey(const std::string& key);
  // Commits every write since the last flush. Inside a batch it does nothing:
  // the batch commits at its end.
  void flush();

  // Batches: every write between beginBatch() and the matching endBatch()
  // commits as one transaction, or not at all. Batches nest; the outermost one
  // commits. Reads inside a batch see its writes. endBatch() returns false
  // (logged) when the batch could not be stored (disk full, a write refused);
  // the store then holds exactly what it held before the batch, and writes
  // after the failure inside the same batch are dropped.
  void beginBatch();
  bool endBatch();

  // Every stored key with its type and value, sorted by key.
  std::vector<Entry> allEntries();
  static const char* typeName(Type t);

  // The file in use ("" when the values live in memory: Mode::ReadOnlyCopy or
  // Mode::Memory).
  std::string storePath();
  Mode mode();

  ~UserDefault();
  UserDefault(const UserDefault&) = delete;
  UserDefault& operator=(const UserDefault&) = delete;

 private:
  UserDefault();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine

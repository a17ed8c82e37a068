#pragma once
// The game's persistent key/value store, on SQLite in WAL mode.
//
// Values are integers, booleans, floats, doubles or strings. A key never written
// reads as 0 / false / 0.0 / "" or the caller's default. Writes go into an open
// transaction and become durable at flush(); a committed value survives a crash
// of the process. A store file that cannot be read as this game's store is
// moved aside under a dated name ("<file>.broken-YYYYMMDD-HHMMSS") and a fresh
// store starts. If no file can be opened at all the store lives in memory for
// this run (logged). Safe to call from any thread.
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
  // Flushes and closes the store; the next use reopens it.
  static void reset();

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
  // Commits every write since the last flush.
  void flush();

  // Every stored key with its type and value, sorted by key.
  std::vector<Entry> allEntries();
  static const char* typeName(Type t);

  // The file in use ("" when the store fell back to memory).
  std::string storePath();

  ~UserDefault();
  UserDefault(const UserDefault&) = delete;
  UserDefault& operator=(const UserDefault&) = delete;

 private:
  UserDefault();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine

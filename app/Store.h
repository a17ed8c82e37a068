#pragma once
// The game's access to the user-default store: every write is followed at
// once by a flush, as the game's saved state expects.
#include <string>

namespace store {

int getInt(const std::string& key);
bool getBool(const std::string& key);
bool has(const std::string& key);
float getFloat(const std::string& key);
std::string getString(const std::string& key);
// Decimal 64-bit text; empty or non-numeric text reads 0.
long long getInt64Text(const std::string& key);

void setInt(const std::string& key, int value);
void setBool(const std::string& key, bool value);
void setFloat(const std::string& key, float value);
void setString(const std::string& key, const std::string& value);

// Groups the writes of its lifetime: they reach the store together or not at
// all (a crash, a full disk). The flush after each write waits for the end of
// the outermost batch.
class Batch {
 public:
  Batch();
  ~Batch();
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;
};

// printf-style key formatting for the indexed keys ("BoosterTotal_%d").
std::string key(const char* fmt, int index);

}  // namespace store

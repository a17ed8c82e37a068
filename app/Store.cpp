/*
 * Forwards typed reads and writes to the engine's user-default singleton and flushes after each
 * write. Code that must keep several values consistent holds a Batch around the setters.
 */
#include "app/Store.h"

#include <cstdio>

#include "engine/platform/UserDefault.h"
#include "engine/platform/Value.h"

namespace store {
namespace {
engine::UserDefault& ud() { return engine::UserDefault::getInstance(); }
}  // namespace

int getInt(const std::string& key) { return ud().getIntegerForKey(key); }
bool getBool(const std::string& key) { return ud().getBoolForKey(key); }
bool has(const std::string& key) { return ud().hasKey(key); }
float getFloat(const std::string& key) { return ud().getFloatForKey(key); }
std::string getString(const std::string& key) { return ud().getStringForKey(key); }

// The number is stored as a string and parsed here, with 0 as the fallback.
long long getInt64Text(const std::string& key) {
  return engine::Value(getString(key)).asInt64(0);
}

void setInt(const std::string& key, int value) {
  ud().setIntegerForKey(key, value);
  ud().flush();
}

void setBool(const std::string& key, bool value) {
  ud().setBoolForKey(key, value);
  ud().flush();
}

void setFloat(const std::string& key, float value) {
  ud().setFloatForKey(key, value);
  ud().flush();
}

void setString(const std::string& key, const std::string& value) {
  ud().setStringForKey(key, value);
  ud().flush();
}

// Begin and end are tied to scope, so an early return or exception still closes the batch.
Batch::Batch() { ud().beginBatch(); }
Batch::~Batch() { ud().endBatch(); }

// `fmt` needs exactly one int conversion; results beyond 127 characters are cut.
std::string key(const char* fmt, int index) {
  char buf[128];
  std::snprintf(buf, sizeof buf, fmt, index);
  return buf;
}

}  // namespace store

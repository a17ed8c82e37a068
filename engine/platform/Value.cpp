/*
 * Converts a stored value to the type a caller asks for by switching on the type tag and reading
 * the member that tag selects. The int read narrows the 64-bit one. Container reads return
 * references, either into the held container or to a static empty object that outlives the call.
 */
#include "engine/platform/Value.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace engine {

int64_t Value::asInt64(int64_t def) const {
  switch (type_) {
    case Type::Bool:
    case Type::Integer: return int_;
    case Type::Real:
      // Converting a double outside int64_t (1e300, NaN, infinities) is
      // undefined behaviour, and platforms answer differently (NaN gives 0 on
      // ARM64): such a value is no integer, whatever the hardware.
      if (!(real_ >= -9223372036854775808.0 && real_ < 9223372036854775808.0)) return def;
      return static_cast<int64_t>(real_);
    case Type::String: {
      if (str_.empty()) return def;
      // strtoll sets errno on overflow but never clears it, so a stale ERANGE would reject a good
      // number. Trailing text is ignored: "12abc" gives 12 and "1e3" gives 1.
      errno = 0;
      char* end = nullptr;
      long long v = std::strtoll(str_.c_str(), &end, 10);
      if (end == str_.c_str() || errno == ERANGE) return def;
      return v;
    }
    default: return def;
  }
}

int Value::asInt(int def) const {
  const int64_t v = asInt64(def);
  // Out of range means `def`, not the nearest int: 3000000000 with def 5 gives 5.
  return (v < INT32_MIN || v > INT32_MAX) ? def : static_cast<int>(v);
}

double Value::asDouble(double def) const {
  switch (type_) {
    case Type::Bool:
    case Type::Integer: return static_cast<double>(int_);
    case Type::Real: return real_;
    case Type::String: {
      char* end = nullptr;
      double v = std::strtod(str_.c_str(), &end);
      return end == str_.c_str() ? def : v;
    }
    default: return def;
  }
}

bool Value::asBool(bool def) const {
  switch (type_) {
    case Type::Bool:
    case Type::Integer: return int_ != 0;
    case Type::Real: return real_ != 0.0;
    case Type::String:
      // Matching is exact and case-sensitive, so "True" or "2" gives `def`, though the integer 2
      // is true.
      if (str_ == "true" || str_ == "YES" || str_ == "1") return true;
      if (str_ == "false" || str_ == "NO" || str_ == "0") return false;
      return def;
    default: return def;
  }
}

std::string Value::asString() const {
  switch (type_) {
    case Type::String: return str_;
    case Type::Bool: return int_ ? "true" : "false";
    case Type::Integer: return std::to_string(int_);
    case Type::Real: {
      char buf[64];
      // %g keeps six significant digits: 1234567.0 becomes "1.23457e+06".
      std::snprintf(buf, sizeof buf, "%g", real_);
      return buf;
    }
    default: return std::string();
  }
}

const ValueMap& Value::asMap() const {
  static const ValueMap empty;
  return (type_ == Type::Map && map_) ? *map_ : empty;
}

const ValueVector& Value::asArray() const {
  static const ValueVector empty;
  return (type_ == Type::Array && arr_) ? *arr_ : empty;
}

const Value& Value::operator[](const std::string& key) const {
  // A shared null lets lookups chain: in v["a"]["b"], a missing "a" yields null again.
  static const Value null;
  if (type_ != Type::Map || !map_) return null;
  auto it = map_->find(key);
  return it == map_->end() ? null : it->second;
}

}  // namespace engine

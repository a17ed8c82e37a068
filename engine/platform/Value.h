#pragma once
// A dynamically typed value as read from property lists: null, bool, integer,
// real, string, array or dictionary. Reads with the wrong type give the
// caller's default rather than failing.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

class Value {
 public:
  enum class Type { Null, Bool, Integer, Real, String, Array, Map };

  Value() = default;
  Value(bool b) : type_(Type::Bool), int_(b ? 1 : 0) {}
  Value(int i) : type_(Type::Integer), int_(i) {}
  Value(int64_t i) : type_(Type::Integer), int_(i) {}
  Value(double d) : type_(Type::Real), real_(d) {}
  Value(const char* s) : type_(Type::String), str_(s) {}
  Value(std::string s) : type_(Type::String), str_(std::move(s)) {}
  Value(ValueVector v) : type_(Type::Array), arr_(std::make_shared<ValueVector>(std::move(v))) {}
  Value(ValueMap m) : type_(Type::Map), map_(std::make_shared<ValueMap>(std::move(m))) {}

  Type type() const { return type_; }
  bool isNull() const { return type_ == Type::Null; }
  bool isMap() const { return type_ == Type::Map; }
  bool isArray() const { return type_ == Type::Array; }

  // Integers, reals, booleans and numeric strings convert; anything else is `def`.
  // A real converts toward zero when it lies inside the integer type's range;
  // outside it (and NaN) it is `def` too, as is a number that does not fit an
  // int for asInt.
  int64_t asInt64(int64_t def = 0) const;
  int asInt(int def = 0) const;
  double asDouble(double def = 0.0) const;
  bool asBool(bool def = false) const;
  // Strings as they are; numbers formatted; anything else is empty.
  std::string asString() const;

  // An empty map/vector when the value is not one.
  const ValueMap& asMap() const;
  const ValueVector& asArray() const;

  // Dictionary lookup; a null value when absent or not a dictionary.
  const Value& operator[](const std::string& key) const;

 private:
  Type type_ = Type::Null;
  int64_t int_ = 0;
  double real_ = 0.0;
  std::string str_;
  std::shared_ptr<ValueVector> arr_;
  std::shared_ptr<ValueMap> map_;
};

}  // namespace engine

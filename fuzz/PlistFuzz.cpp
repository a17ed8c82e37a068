// Property lists from outside (level configuration, sprite sheets, particle
// descriptions): any bytes give a map or a logged refusal, and every typed read
// the game makes of what came back is defined for every value.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/platform/Plist.h"

namespace {

// Reads every value the ways the game's readers do, into a sum that the
// compiler cannot drop.
uint64_t walk(const engine::Value& v, int depth) {
  uint64_t h = static_cast<uint64_t>(v.asInt64(7)) + static_cast<uint64_t>(v.asInt(3));
  const double d = v.asDouble(0.5);
  h += d == d ? static_cast<uint64_t>(d != 0) : 1;  // NaN compares unequal: no conversion of it
  h += v.asBool(false) + v.asString().size();
  if (depth > engine::kMaxPlistDepth) return h;
  for (const auto& kv : v.asMap()) h += kv.first.size() + walk(kv.second, depth + 1) + v[kv.first].isNull();
  for (const auto& item : v.asArray()) h += walk(item, depth + 1);
  return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::quietLog();
  engine::PlistReport report;
  const engine::ValueMap m = engine::parsePlistString(fuzzsupport::text(data, size), "fuzz", &report);
  volatile uint64_t sink = walk(engine::Value(m), 0) + report.duplicateKeys.size();
  (void)sink;
  return 0;
}

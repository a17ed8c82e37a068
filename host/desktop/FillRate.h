#pragma once
// Which requests an ad network with a fill rate of p % fills: of every 100
// requests p, spread evenly, the first one included when p > 0. Request n
// (from 0) is filled when ceil((n + 1) p / 100) > ceil(n p / 100), so p = 50
// fills requests 0, 2, 4, ...; p = 100 all; p = 0 none. No randomness: a
// script plays the same ads every run.
#include <cstdint>

namespace host {

class FillRate {
 public:
  // Whether the next request is filled; counts it. `percent` is clamped to 0..100.
  bool next(int percent) {
    const int64_t p = percent < 0 ? 0 : percent > 100 ? 100 : percent;
    const bool filled = ((requests_ + 1) * p + 99) / 100 > (requests_ * p + 99) / 100;
    ++requests_;
    return filled;
  }
  int64_t requests() const { return requests_; }

 private:
  int64_t requests_ = 0;
};

}  // namespace host

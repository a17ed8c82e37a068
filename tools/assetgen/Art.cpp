/*
 * Turns a picture's name into a drawing by trying the painters' name patterns in a fixed order.
 * paintImage walks a list built once, on first use, from the painter families, reads up to two
 * numbers out of the name and hands them to the painter in a Match. The first hit ends the search,
 * so a narrow pattern must stand before a wider one that also takes its names.
 */
#include "Art.h"

#include <algorithm>

#include "ArtKit.h"
#include "app/resources/ResourceCatalog.h"

namespace assetgen {
namespace art {

// A trailing * compares the prefix alone and leaves a and b as they were; otherwise the count of %
// signs picks the comparison.
bool matches(const char* pattern, const std::string& name, int& a, int& b) {
  const std::string p = pattern;
  if (!p.empty() && p.back() == '*') return starts(name, p.substr(0, p.size() - 1).c_str());
  const size_t numbers = std::count(p.begin(), p.end(), '%');
  if (numbers == 0) return name == p;
  if (numbers == 1) return match1(name, pattern, a);
  return match2(name, pattern, a, b);
}

int lastFrame(const std::string& pattern) { return resources::lastFrameNumber(pattern); }

}  // namespace art

namespace {

using namespace art;

// Every painter, family by family, in the order they are tried.
const std::vector<Painter>& registry() {
  static const std::vector<Painter> all = [] {
    std::vector<Painter> v;
    for (auto family : {reelPainters, cardPainters, buttonPainters, iconPainters, panelPainters, screenPainters,
                        awardPainters}) {
      std::vector<Painter> f = family();
      v.insert(v.end(), std::make_move_iterator(f.begin()), std::make_move_iterator(f.end()));
    }
    return v;
  }();
  return all;
}

}  // namespace

void paintFallback(const std::string& name, Canvas& c) {
  board(c, 1, 1, fw(c) - 1, fh(c) - 1, std::min(12.f, fh(c) * 0.2f), rgb(120, 30, 120), rgb(46, 6, 56), 3);
  // A name without a dot is kept whole, since rfind then gives npos.
  std::string label = name.substr(0, name.rfind('.'));
  whiteText(c, label, fw(c) * 0.5f, fh(c) * 0.5f, fw(c) * 0.9f, std::min(24.f, fh(c) * 0.4f));
}

bool paintImage(const std::string& name, Canvas& c) {
  for (const Painter& p : registry()) {
    for (const char* pattern : p.patterns) {
      int a = 0, b = 0;
      if (matches(pattern, name, a, b)) {
        p.paint(Match{name, a, b}, c);
        return true;
      }
    }
  }
  return false;
}

}  // namespace assetgen

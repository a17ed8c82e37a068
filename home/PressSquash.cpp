/*
 * Chains three 0.1 s scale steps and appends the call-back only when one is given, so it runs
 * after 0.3 s; the shorter overload passes the screen scale.
 */
#include "home/PressSquash.h"

#include "app/Display.h"

using namespace engine;

namespace home {

RefPtr<Sequence> PressSquash(std::function<void()> done) { return PressSquash(std::move(done), ScreenScale()); }

RefPtr<Sequence> PressSquash(std::function<void()> done, float s) {
  std::vector<RefPtr<FiniteTimeAction>> steps = {ScaleTo::create(0.1f, 0.9f * s, s),
                                                 ScaleTo::create(0.1f, s, 0.9f * s), ScaleTo::create(0.1f, s)};
  if (done) steps.push_back(CallFunc::create(std::move(done)));
  return Sequence::createWithVector(std::move(steps));
}

}  // namespace home

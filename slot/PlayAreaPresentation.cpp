// The win presentation: symbol animations when strips are built and reels
// stop, the long-strip stars of reels 4 and 5, the special-symbol highlight,
// the payline presentation in cycles (every winning payline with its running
// stars, then each one alone with the symbols of its run, repeated while the
// machine waits), the normal-win panel, the big-win popup with its particles
// and the award popups of free spins and of the bonus game.
//
// Panels that have scaled out remove themselves with their endless actions
// (rays, fades, particles), so a machine at rest runs no hidden animation.
#include <cstdio>

#include "app/Display.h"
#include "app/GameState.h"
#include "app/resources/ResourceCatalog.h"
#include "engine/core/Action.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Label.h"
#include "engine/ui/ParticleSystem.h"
#include "slot/PlayArea.h"
#include "slot/rules/Paylines.h"
#include "slot/rules/Presentation.h"

using namespace engine;

namespace {

constexpr int kHighlightTag = 5000;
// In the centre panel: the reels at 1, the payline sprites at 20, the long-strip stars over them.
constexpr int kLineSpriteZ = 20;
constexpr int kLongStripStarZ = 30;
const Color4B kAmountOutline(134, 0, 0, 255);

std::string format(const char* pattern, int a, int b) {
  char name[64];
  std::snprintf(name, sizeof name, pattern, a, b);
  return name;
}

RefPtr<Sprite> picture(Node* parent, const char* file, Vec2 at, int z = 1, float factor = 1.0f) {
  auto s = Sprite::create(file);
  s->setPosition(at);
  s->setScale(factor * ScreenScale());
  parent->addChild(s.get(), z);
  return s;
}

RefPtr<Layer> panelLayer(Node* parent, const char* name) {
  auto layer = Layer::create();
  layer->setName(name);
  layer->setPosition(Vec2(GameLayerPositionX, GameLayerPositionY));
  layer->setScale(0.0f);
  parent->addChild(layer.get(), 250);
  return layer;
}

// In with an elastic ease in 0.2 s, `stay` seconds at full size, out again in
// 0.2 s; then the panel goes with its endless actions.
void popInAndOut(Node* layer, float stay) {
  const float s = ScreenScale();
  layer->runAction(Sequence::create(EaseElasticInOut::create(ScaleTo::create(0.2f, s), 0.3f),
                                    DelayTime::create(stay),
                                    EaseElasticInOut::create(ScaleTo::create(0.2f, 0.0f), 0.3f),
                                    RemoveSelf::create()));
}

// The rays behind a panel: a turn to 760 degrees in 5 s, over and over.
void addRays(Node* panel, const char* file, Vec2 at) {
  picture(panel, file, at, 0)->runAction(RepeatForever::create(RotateTo::create(5.0f, 760.0f)));
}

// The sparkles over the rays: from transparent, fade in 1 s, hold 1 s, fade out 1 s, over and over.
void addTwinkle(Node* panel, const char* file, Vec2 at) {
  auto stars = picture(panel, file, at, 0);
  stars->setOpacity(0);
  stars->runAction(RepeatForever::create(
      Sequence::create(FadeIn::create(1.0f), DelayTime::create(1.0f), FadeOut::create(1.0f))));
}

// A title that pops in from nothing: wide, then tall, then its size, 0.2 s each.
void popTitle(Sprite* title) {
  const float s = ScreenScale();
  title->setScale(0.0f);
  title->runAction(Sequence::create(ScaleTo::create(0.2f, 0.5f * s, s), ScaleTo::create(0.2f, s, 0.5f * s),
                                    ScaleTo::create(0.2f, s)));
}

RefPtr<Label> amountLabel(Node* parent, float size, Vec2 at) {
  auto l = Label::createWithTTF("0", "Gloria.ttf", size);
  l->setName("WinPopLabel");
  l->enableOutline(kAmountOutline, 2);
  l->setPosition(at);
  parent->addChild(l.get(), 2);
  return l;
}

// A cached frame animation after a 1.0 s pause, over and over.
void pauseThenFrames(Sprite* s, const char* pattern, int from, int to) {
  s->runAction(RepeatForever::create(
      Sequence::create(DelayTime::create(1.0f), Animate::create(createFrameAnimation(pattern, from, to, 0.1f)))));
}

// The star of the paylines and the long strips: two frames at 0.1 s without
// end, turning about a point near its tip.
RefPtr<Sprite> makeStar(float rotation) {
  auto star = Sprite::create("LineStarAnimation_1.png");
  star->setScale(ScreenScale());
  star->setAnchorPoint(Vec2(0.5f, 0.9f));
  star->setRotation(rotation);
  star->runAction(
      RepeatForever::create(Animate::create(createFileAnimation("LineStarAnimation_%d.png", 1, 2, 0.1f))));
  return star;
}

std::vector<RefPtr<FiniteTimeAction>> pathActions(const slot::StarPath& path) {
  std::vector<RefPtr<FiniteTimeAction>> out;
  for (int i = 0; i < path.count; ++i) {
    const slot::StarStep& step = path.steps[static_cast<size_t>(i)];
    const Vec2 to(step.x, step.y);
    switch (step.kind) {
      case slot::StarStep::Move:
        out.push_back(MoveTo::create(step.seconds, to));
        break;
      case slot::StarStep::Jump:
        out.push_back(CallFuncN::create([to](Node* n) { n->setPosition(to); }));
        break;
      case slot::StarStep::Turn: {
        const float angle = step.angle;
        out.push_back(CallFuncN::create([angle](Node* n) { n->setRotation(angle); }));
        break;
      }
      case slot::StarStep::Pause:
        out.push_back(DelayTime::create(step.seconds));
        break;
    }
  }
  return out;
}

// A symbol's frame j ("PlayBoxImgaes_<id>_<j>.png") from the cache.
RefPtr<Ref> symbolFrame(int id, int frame) {
  return RefPtr<Ref>(SpriteFrameCache::getInstance()->getSpriteFrameByName(PlayArea::SymbolFrame(id, frame)));
}

// The lit frame and frame 1 of a symbol, 0.5 s each, twice.
RefPtr<Animate> litAndPlain(int id) {
  const int lit = resources::symbolFrameCount(id) + 1;
  std::vector<RefPtr<Ref>> frames;
  for (RefPtr<Ref> f : {symbolFrame(id, lit), symbolFrame(id, 1)})
    if (f) frames.push_back(f);
  return Animate::create(Animation::create(std::move(frames), 0.5f, 2));
}

// Twice: to `factor` times the screen scale in 0.5 s and back in 0.5 s.
RefPtr<Repeat> pulseTwice(float factor) {
  const float s = ScreenScale();
  return Repeat::create(Sequence::create(ScaleTo::create(0.5f, factor * s), ScaleTo::create(0.5f, s)), 2);
}

RefPtr<Animate> symbolFrames(int id) {
  const std::string pattern = "PlayBoxImgaes_" + std::to_string(id) + "_%d.png";
  return Animate::create(createFrameAnimation(pattern.c_str(), 1, resources::symbolFrameCount(id), 0.1f));
}

}  // namespace

// --- symbols ---

void PlayArea::startSymbolAnimation(Sprite* symbol) {
  const int id = symbol->getTag();
  symbol->stopAllActions();
  symbol->setScale(ScreenScale());
  if (resources::symbolFrameCount(id) < 1) return;
  symbol->runAction(RepeatForever::create(Sequence::create(symbolFrames(id), DelayTime::create(1.0f))));
}

void PlayArea::FullAnimationAction(int reel) {
  auto& sprites = ReelSprite[reel];
  const int last = static_cast<int>(sprites.size()) - 1;
  const int first = isStripShown ? last - 2 : 0;
  for (int pos = first; pos <= first + 2 && pos >= 0 && pos <= last; ++pos)
    startSymbolAnimation(sprites[static_cast<size_t>(pos)]);
  if (!isStripShown && reel == slot::kReels) isStripShown = true;
  // The long-strip stars of reels 4 and 5 end with their reel.
  if (reel == 4 || reel == 5) {
    const int base = slot::LongStripStarTag(reel);
    for (int tag = base; tag < base + slot::kLongStripStars; ++tag) CenterBack->removeChildByTag(tag);
  }
}

void PlayArea::LineAnimationCreate() {
  for (int reel : {4, 5}) {
    if (!slot::HasLongStripStars(reel, ReelLoopCount[reel])) continue;
    const slot::StarPath path = slot::LongStripStarPath(reel);
    for (int k = 0; k < slot::kLongStripStars; ++k) {
      auto star = makeStar(0.0f);
      star->setPosition(Vec2(path.startX, path.startY));
      star->runAction(RepeatForever::create(Sequence::createWithVector(pathActions(path))));
      CenterBack->addChild(star.get(), kLongStripStarZ, slot::LongStripStarTag(reel) + k);
    }
  }
}

void PlayArea::WhiteLineAnimtion(int symbol) {
  const float s = ScreenScale();
  for (int reel = 1; reel <= slot::kReels; ++reel) {
    auto& sprites = ReelSprite[reel];
    for (size_t pos = 0; pos < 3 && pos < sprites.size(); ++pos) {
      Sprite* cell = sprites[pos];
      if (cell->getTag() != symbol) continue;
      if (Node* light = cell->getChildByTag(kHighlightTag)) {
        light->stopAllActions();
        light->setScale(s);
        light->runAction(Spawn::create(Sequence::create(Show::create(), DelayTime::create(2.0f), Hide::create()),
                                       pulseTwice(1.2f)));
      }
      // The symbol's own animation would paint over the lit frame: it rests
      // while the symbol pulses and lights up, and starts again afterwards.
      cell->stopAllActions();
      cell->setScale(s);
      cell->runAction(Sequence::create(Spawn::create(pulseTwice(0.8f), litAndPlain(symbol)),
                                       CallFuncN::create([this](Node* n) {
                                         startSymbolAnimation(static_cast<Sprite*>(n));
                                       })));
    }
  }
}

// --- paylines ---

void PlayArea::createLineSprite(int payline) {
  if (payline < 1 || payline > slot::kMaxLines) return;
  if (LineSprite[payline]) LineSprite[payline]->removeFromParentAndCleanup(true);
  auto line = Sprite::create(format("WhiteLineAnim_%d_%d.png", slot::LinePicture(payline), 0));
  line->setName("LineSprite" + std::to_string(payline));
  const resources::Rgb c = resources::lineColour(payline);
  line->setColor(Color3B(c.r, c.g, c.b));
  line->setPosition(slot::HasLineStars(payline) ? LinePos[payline] : LinePos[1]);
  setPerAxisScale(line);
  CenterBack->addChild(line.get(), kLineSpriteZ);
  LineSprite[payline] = line;
}

void PlayArea::PlayLineStarAnimation(int payline) {
  if (!isLineSchedule) {
    isLineSchedule = true;
    LineShowInt = 0;
    scheduleOnce([this](float) { LineDrowSchdule(); }, "LineDrowSchdule", slot::kAllLinesSeconds);
  }
  if (!slot::HasLineStars(payline) || !LineSprite[payline]) return;
  Sprite* line = LineSprite[payline];
  line->setVisible(true);
  const slot::StarPath path = slot::LineStarPath(payline);
  for (int k = 0; k < slot::kLineStarsPerLine; ++k) {
    auto star = makeStar(slot::kLineStarStartAngle);
    star->setName("LineStar");
    star->setVisible(false);
    star->setPosition(Vec2(path.startX, path.startY));
    std::vector<RefPtr<FiniteTimeAction>> steps{DelayTime::create(slot::kLineStarDelay), Show::create()};
    for (auto& a : pathActions(path)) steps.push_back(a);
    steps.push_back(RemoveSelf::create());
    star->runAction(Sequence::createWithVector(std::move(steps)));
    line->addChild(star.get(), 1);
  }
}

void PlayArea::LineDrowSchdule() {
  if (WinLineList.empty()) return;
  if (LineShowInt < static_cast<int>(WinLineList.size())) {
    if (LineShowInt == 0)
      for (int line : WinLineList)
        if (LineSprite[line]) LineSprite[line]->setVisible(false);
    PlaySecondLineAnimation(WinLineList[static_cast<size_t>(LineShowInt)]);
    return;
  }
  endPresentationCycle();
}

void PlayArea::PlaySecondLineAnimation(int payline) {
  ++LineShowInt;
  Sprite* line = payline >= 1 && payline <= slot::kMaxLines ? LineSprite[payline].get() : nullptr;
  if (!line) {
    // Nothing to draw: the cycle still takes this payline's turn.
    scheduleOnce([this](float) { LineDrowSchdule(); }, "LineDrowSchdule", slot::kOneLineSeconds);
    return;
  }
  const bool measured = payline < static_cast<int>(LineDataTypevector.size());
  const int run = measured ? LineDataTypevector[static_cast<size_t>(payline)].count : 0;
  line->setTexture(format("WhiteLineAnim_%d_%d.png", slot::LinePicture(payline), run < 1 ? 1 : run));
  line->setVisible(true);
  line->runAction(Sequence::create(DelayTime::create(slot::kOneLineSeconds), Hide::create(),
                                   CallFunc::create([this] { LineDrowSchdule(); })));
  // The symbols of the run pulse and light up, then play their frames without a pause.
  if (payline > static_cast<int>(config_.lines.size())) return;
  const slot::Payline& rows = config_.lines[static_cast<size_t>(payline - 1)];
  for (int reel = 1; reel <= run && reel <= slot::kReels; ++reel) {
    const int row = rows[static_cast<size_t>(reel)];
    if (row < 0 || row >= slot::kRows || static_cast<size_t>(row) >= ReelSprite[reel].size()) continue;
    Sprite* cell = ReelSprite[reel][static_cast<size_t>(row)];
    const int id = cell->getTag();
    cell->stopAllActions();
    cell->setScale(ScreenScale());
    cell->runAction(Sequence::create(Spawn::create(pulseTwice(0.8f), litAndPlain(id)),
                                     CallFuncN::create([id](Node* n) {
                                       if (resources::symbolFrameCount(id) > 0)
                                         n->runAction(RepeatForever::create(symbolFrames(id)));
                                     })));
  }
}

void PlayArea::endPresentationCycle() {
  const int autoTag = AutoBtn->getTag();
  if (SpinRoundBtn->getTag() == 10) {
    if (!isWinPop) {
      FreeSpinMethod();
    } else {
      SecondTimeLineAnimation();
    }
  } else if ((autoTag == 10 || autoTag == 20) && FreeSymbolCount < 3) {
    if (isWinPop) {
      SecondTimeLineAnimation();
    } else {
      scheduleOnce([this](float) { AutoSpinMethod(); }, "AutoSpinMethod", 0.3f);
    }
  } else if (FreeSymbolCount >= 3 || BonusSymbolCount >= 3) {
    WhiteLineAnimtion(FreeSymbolCount >= 3 ? slot::kFreeSpin : slot::kBonus);
    scheduleOnce([this](float) { SecondTimeLineAnimation(); }, "SecondTimeLineAnimation", 2.1f);
  } else {
    SecondTimeLineAnimation();
  }
}

void PlayArea::SecondTimeLineAnimation() {
  isLineSchedule = false;
  if (adBreakDue(false)) scheduleAdBreak();
  for (int line : WinLineList) {
    if (LineSprite[line])
      LineSprite[line]->setTexture(format("WhiteLineAnim_%d_%d.png", slot::LinePicture(line), 0));
    PlayLineStarAnimation(line);
  }
}

// --- the win panels ---

void PlayArea::setWinPanelAmount(int64_t amount) {
  if (WinPopLabel) WinPopLabel->setString(std::to_string(amount));
}

void PlayArea::showWinPanel(int64_t amount) {
  if (WinPenalLayer) WinPenalLayer->removeFromParentAndCleanup(true);
  WinPenalLayer = panelLayer(this, "WinPenalLayer");
  Node* panel = WinPenalLayer;
  addRays(panel, "WinPopRoundAnimation.png", Vec2(568, 320));
  addTwinkle(panel, "WinPopStarAnimation.png", Vec2(568, 320));
  popTitle(picture(panel, "NormalWinText.png", Vec2(568, 372)).get());
  auto amountPanel = picture(panel, "NormalWinPenal.png", Vec2(578, 263), 2);
  picture(amountPanel, "CoinIcon.png", Vec2(90, 40), 2, 0.4f);
  WinPopLabel = amountLabel(amountPanel, 60, Vec2(235, 40));
  setWinPanelAmount(amount);
  popInAndOut(WinPenalLayer, 3.0f);
}

void PlayArea::showWinPopup(const slot::WinPopPlan& plan) {
  ColorLayerCreate();
  colorLayer_->runAction(
      Sequence::create(DelayTime::create(static_cast<float>(plan.closeAt)), RemoveSelf::create()));
  if (WinPenalLayer) WinPenalLayer->removeFromParentAndCleanup(true);
  WinPenalLayer = panelLayer(this, "WinPenalLayer");
  Node* panel = WinPenalLayer;
  addRays(panel, "WinPopRoundAnimation.png", Vec2(575, 410));
  addTwinkle(panel, "WinPopStarAnimation.png", Vec2(575, 410));
  popTitle(picture(panel, "WInPopText_0.png", Vec2(568, 300)).get());
  WinTitleSprite = picture(panel, "WInPopText_1.png", Vec2(580, 480));
  WinTitleSprite->setName("WinTitleSprite");
  WinTitleSprite->setTag(10);
  if (*plan.titlePicture) WinTitleSprite->setTexture(plan.titlePicture);
  popTitle(WinTitleSprite);
  auto amountPanel = picture(panel, "WinPppTextPanle.png", Vec2(568, 160), 2);
  picture(amountPanel, "CoinIcon.png", Vec2(265, 95), 2, 0.6f);
  WinPopLabel = amountLabel(amountPanel, 80, Vec2(475, 90));
  // Coins burst from the lower corners of the visible area.
  const float s = ScreenScale();
  const Vec2 corners[2] = {Vec2(-GameLayerPositionX, -GameLayerPositionY),
                           Vec2(panel->getContentSize().width * s - GameLayerPositionX, -GameLayerPositionY)};
  const char* emitters[2] = {"SN_win1.plist", "SN_win2.plist"};
  for (int k = 0; k < 2; ++k) {
    auto burst = ParticleSystemQuad::create(emitters[k]);
    burst->setName("WinParticles");
    burst->setPosition(corners[k]);
    panel->addChild(burst.get(), 3);
  }
  popInAndOut(WinPenalLayer, static_cast<float>(plan.duration) + 1.0f);
}

void PlayArea::showAwardPopup(int kind) {
  ColorLayerCreate();
  if (AwardPopLayer) AwardPopLayer->removeFromParentAndCleanup(true);
  AwardPopLayer = panelLayer(this, "AwardPopLayer");
  Node* panel = AwardPopLayer;
  const Vec2 centre(568, 320);
  if (kind == 1) {
    addRays(panel, "BonusPopRoundAnimation.png", centre);
    addTwinkle(panel, "BonusPopStarAnimation.png", centre);
    AwardTitleSprite = Sprite::createWithSpriteFrameName("BounusTitleAnimation_2.png");
    AwardTitleSprite->setPosition(centre);
    AwardTitleSprite->setScale(ScreenScale());
    pauseThenFrames(AwardTitleSprite, "BounusTitleAnimation_%d.png", 2, 36);
    panel->addChild(AwardTitleSprite.get(), 1);
  } else {
    addRays(panel, "FreeSpinPopRoundAnimation.png", centre);
    addTwinkle(panel, "FreeSpinPopStarAnimation.png", centre);
    picture(panel, "FreeSpinBackRound.png", centre);
    picture(panel, "FreeSpinUpRound.png", centre);
    const bool ten = FreeSymbolCount >= 4;
    auto count = Sprite::createWithSpriteFrameName(ten ? "FreeSpin10Animation_1.png" : "FreeSpin5Animation_1.png");
    count->setName("FreeSpinCount");
    count->setPosition(Vec2(ten ? 573.f : 568.f, 365));
    count->setScale(ScreenScale());
    pauseThenFrames(count, ten ? "FreeSpin10Animation_%d.png" : "FreeSpin5Animation_%d.png", 1, ten ? 26 : 17);
    panel->addChild(count.get(), 1);
    AwardTitleSprite = picture(panel, "FreeSpinPopTitle.png", Vec2(568, 148));
  }
  AwardTitleSprite->setName("AwardTitleSprite");
  popInAndOut(AwardPopLayer, 1.0f);
}

// The win presentation: symbol animations when strips are built and reels
// stop, the special-symbol highlight, the payline presentation in cycles (all
// winning paylines, then each alone, repeated while the machine waits), the
// normal-win panel, the big-win popup and the award popups.
//
// For now a plain version: the timing that the spin cycle depends on is
// complete (the cycles, isWinPop, the panels' stays); the stars, particles and
// the popups' full artwork come with the presentation work.
#include <cstdio>

#include "app/Display.h"
#include "app/GameState.h"
#include "app/resources/ResourceCatalog.h"
#include "engine/core/Action.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Label.h"
#include "slot/PlayArea.h"
#include "slot/rules/Paylines.h"

using namespace engine;

namespace {

constexpr int kHighlightTag = 5000;

std::string format(const char* pattern, int a, int b) {
  char name[64];
  std::snprintf(name, sizeof name, pattern, a, b);
  return name;
}

// Paylines 1 to 3 are straight rows: they share the pictures of payline 1.
int linePicture(int payline) { return payline <= 3 ? 1 : payline; }

RefPtr<Layer> panelLayer(Node* parent, const char* name) {
  auto layer = Layer::create();
  layer->setName(name);
  layer->setPosition(Vec2(GameLayerPositionX, GameLayerPositionY));
  layer->setScale(0.0f);
  parent->addChild(layer.get(), 250);
  return layer;
}

// In with an elastic ease in 0.2 s, `stay` seconds at full size, out again.
void popInAndOut(Node* layer, float stay) {
  const float s = ScreenScale();
  layer->runAction(Sequence::create(EaseElasticInOut::create(ScaleTo::create(0.2f, s), 0.3f),
                                    DelayTime::create(stay),
                                    EaseElasticInOut::create(ScaleTo::create(0.2f, 0.0f), 0.3f)));
}

}  // namespace

// --- symbols ---

void PlayArea::startSymbolAnimation(Sprite* symbol) {
  const int id = symbol->getTag();
  const int frames = resources::symbolFrameCount(id);
  symbol->stopAllActions();
  if (frames < 1) return;
  const std::string pattern = "PlayBoxImgaes_" + std::to_string(id) + "_%d.png";
  symbol->runAction(RepeatForever::create(Sequence::create(
      Animate::create(createFrameAnimation(pattern.c_str(), 1, frames, 0.1f)), DelayTime::create(1.0f))));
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
    const int base = reel == 4 ? 2001 : 3001;
    for (int tag = base; tag < base + 5; ++tag) CenterBack->removeChildByTag(tag);
  }
}

void PlayArea::LineAnimationCreate() {
  // The anticipation stars of long strips come with the presentation work.
}

void PlayArea::WhiteLineAnimtion(int symbol) {
  for (int reel = 1; reel <= slot::kReels; ++reel) {
    auto& sprites = ReelSprite[reel];
    for (size_t pos = 0; pos < 3 && pos < sprites.size(); ++pos) {
      Sprite* s = sprites[pos];
      if (s->getTag() != symbol) continue;
      if (Node* light = s->getChildByTag(kHighlightTag))
        light->runAction(Sequence::create(Show::create(), DelayTime::create(2.0f), Hide::create()));
    }
  }
}

// --- paylines ---

void PlayArea::createLineSprite(int payline) {
  if (payline < 1 || payline > slot::kMaxLines) return;
  if (LineSprite[payline]) LineSprite[payline]->removeFromParentAndCleanup(true);
  auto line = Sprite::create(format("WhiteLineAnim_%d_%d.png", linePicture(payline), 0));
  line->setName("LineSprite" + std::to_string(payline));
  const resources::Rgb c = resources::lineColour(payline);
  line->setColor(Color3B(c.r, c.g, c.b));
  line->setPosition(payline <= 9 ? LinePos[payline] : LinePos[1]);
  line->setScale(screenSize.width / 1136.0f, screenSize.height / 640.0f);
  CenterBack->addChild(line.get(), 20);
  LineSprite[payline] = line;
}

void PlayArea::PlayLineStarAnimation(int payline) {
  if (!isLineSchedule) {
    isLineSchedule = true;
    LineShowInt = 0;
    scheduleOnce([this](float) { LineDrowSchdule(); }, "LineDrowSchdule", 2.0f);
  }
  if (payline <= 9 && LineSprite[payline]) LineSprite[payline]->setVisible(true);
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
  Sprite* line = LineSprite[payline];
  if (!line) return;
  const int run = payline < static_cast<int>(LineDataTypevector.size()) ? LineDataTypevector[payline].count : 5;
  line->setTexture(format("WhiteLineAnim_%d_%d.png", linePicture(payline), run));
  line->runAction(Sequence::create(Show::create(), DelayTime::create(2.3f), Hide::create(),
                                   CallFunc::create([this] { LineDrowSchdule(); })));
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
    if (LineSprite[line]) LineSprite[line]->setTexture(format("WhiteLineAnim_%d_%d.png", linePicture(line), 0));
    PlayLineStarAnimation(line);
  }
}

// --- panels ---

void PlayArea::setWinPanelAmount(int64_t amount) {
  if (WinPopLabel) WinPopLabel->setString(std::to_string(amount));
}

void PlayArea::showWinPanel(int64_t amount) {
  if (WinPenalLayer) WinPenalLayer->removeFromParentAndCleanup(true);
  WinPenalLayer = panelLayer(this, "WinPenalLayer");
  auto title = Sprite::create("NormalWinText.png");
  title->setPosition(Vec2(568, 372));
  WinPenalLayer->addChild(title.get(), 1);
  auto amountPanel = Sprite::create("NormalWinPenal.png");
  amountPanel->setPosition(Vec2(578, 263));
  WinPenalLayer->addChild(amountPanel.get(), 2);
  WinPopLabel = Label::createWithTTF(std::to_string(amount), "Gloria.ttf", 60);
  WinPopLabel->setName("WinPopLabel");
  WinPopLabel->enableOutline(Color4B(134, 0, 0, 255), 2);
  WinPopLabel->setPosition(Vec2(235, 40));
  amountPanel->addChild(WinPopLabel.get(), 2);
  popInAndOut(WinPenalLayer, 3.0f);
}

void PlayArea::showWinPopup(const slot::WinPopPlan& plan) {
  ColorLayerCreate();
  colorLayer_->runAction(
      Sequence::create(DelayTime::create(static_cast<float>(plan.closeAt)), RemoveSelf::create()));
  if (WinPenalLayer) WinPenalLayer->removeFromParentAndCleanup(true);
  WinPenalLayer = panelLayer(this, "WinPenalLayer");
  auto words = Sprite::create("WInPopText_0.png");
  words->setPosition(Vec2(568, 300));
  WinPenalLayer->addChild(words.get(), 1);
  WinTitleSprite = Sprite::create(*plan.titlePicture ? plan.titlePicture : "WInPopText_1.png");
  WinTitleSprite->setName("WinTitleSprite");
  WinTitleSprite->setTag(10);
  WinTitleSprite->setPosition(Vec2(580, 480));
  WinPenalLayer->addChild(WinTitleSprite.get(), 1);
  auto amountPanel = Sprite::create("WinPppTextPanle.png");
  amountPanel->setPosition(Vec2(568, 160));
  WinPenalLayer->addChild(amountPanel.get(), 2);
  WinPopLabel = Label::createWithTTF("0", "Gloria.ttf", 80);
  WinPopLabel->setName("WinPopLabel");
  WinPopLabel->enableOutline(Color4B(134, 0, 0, 255), 2);
  WinPopLabel->setPosition(Vec2(475, 90));
  amountPanel->addChild(WinPopLabel.get(), 2);
  popInAndOut(WinPenalLayer, static_cast<float>(plan.duration) + 1.0f);
}

void PlayArea::showAwardPopup(int kind) {
  ColorLayerCreate();
  if (AwardPopLayer) AwardPopLayer->removeFromParentAndCleanup(true);
  AwardPopLayer = panelLayer(this, "AwardPopLayer");
  if (kind == 1) {
    auto title = Sprite::createWithSpriteFrameName("BounusTitleAnimation_2.png");
    title->setPosition(Vec2(568, 320));
    title->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(1.0f), Animate::create(createFrameAnimation("BounusTitleAnimation_%d.png", 2, 36, 0.1f)))));
    AwardPopLayer->addChild(title.get(), 1);
  } else {
    for (const char* file : {"FreeSpinBackRound.png", "FreeSpinUpRound.png"}) {
      auto round = Sprite::create(file);
      round->setPosition(Vec2(568, 320));
      AwardPopLayer->addChild(round.get(), 0);
    }
    const bool ten = FreeSymbolCount >= 4;
    const char* pattern = ten ? "FreeSpin10Animation_%d.png" : "FreeSpin5Animation_%d.png";
    auto count = Sprite::createWithSpriteFrameName(ten ? "FreeSpin10Animation_1.png" : "FreeSpin5Animation_1.png");
    count->setPosition(Vec2(ten ? 573.f : 568.f, 365));
    count->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(1.0f), Animate::create(createFrameAnimation(pattern, 1, ten ? 26 : 17, 0.1f)))));
    AwardPopLayer->addChild(count.get(), 1);
    auto title = Sprite::create("FreeSpinPopTitle.png");
    title->setPosition(Vec2(568, 148));
    AwardPopLayer->addChild(title.get(), 1);
  }
  popInAndOut(AwardPopLayer, 1.0f);
}

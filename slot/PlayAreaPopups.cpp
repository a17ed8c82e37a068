// The panels the play screen opens over itself without a game step behind
// them: the help panel with its five swipeable pages, the out-of-coins popup
// and the booster panel's look. A closed panel goes once it has scaled out,
// with its endless animations.
#include "app/Display.h"
#include "app/GameState.h"
#include "engine/core/Action.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "slot/PlayArea.h"
#include "slot/rules/Presentation.h"
#include "slot/rules/SpinCycle.h"

using namespace engine;

namespace {

// Several callers drop the returned reference and leave the sprite to its parent; only sprites
// needed again later are kept in a member.
RefPtr<Sprite> child(Node* parent, const char* file, Vec2 at, int z = 1) {
  auto s = Sprite::create(file);
  s->setPosition(at);
  parent->addChild(s.get(), z);
  return s;
}

// The layer comes back without a parent. HelpTabalCreate adds it to the scene itself, the other
// two builders pass it to openPopup.
RefPtr<Layer> popupLayer(const char* name) {
  auto layer = Layer::create();
  layer->setName(name);
  layer->setPosition(Vec2(GameLayerPositionX, GameLayerPositionY));
  return layer;
}

// Indexed directly by booster kind 1 to 4, in columns 210 apart. Entry 0 only fills the slot, so
// that no caller has to subtract one.
const Vec2 kBoosterPlace[5] = {{0, 0}, {235, 350}, {445, 350}, {655, 350}, {865, 350}};

}  // namespace

// --- booster panel ---

void PlayArea::buildBoosterPanel() {
  if (BoosterPanel) BoosterPanel->removeFromParentAndCleanup(true);
  BoosterPanel = popupLayer("BoosterPanel");
  child(BoosterPanel, "Boost_Panle.png", Vec2(568, 335), 0);
  for (int k = 1; k <= 4; ++k) {
    // The box's place is in panel coordinates, but the count label below hangs in the box, so its
    // (85, 75) is measured from the box's own corner.
    BoosterBox[k] = child(BoosterPanel, ("BoostBox_" + std::to_string(k) + ".png").c_str(), kBoosterPlace[k]);
    BoosterCountLabel[k] = Label::createWithTTF(std::to_string(BoosterTotal[k]), "Gloria.ttf", 45);
    BoosterCountLabel[k]->setPosition(Vec2(85, 75));
    BoosterBox[k]->addChild(BoosterCountLabel[k].get(), 1);
    BoosterUseBtn[k] = Sprite::createWithSpriteFrameName("Booster_Use_Btn_Animation_1.png");
    BoosterUseBtn[k]->setName("BoosterUseBtn" + std::to_string(k));
    BoosterUseBtn[k]->setPosition(kBoosterPlace[k]);
    // Tag 0 marks a button showing Use and 10 one showing Cancel; setBoosterButtonAnimation keeps
    // tag and picture in step.
    BoosterUseBtn[k]->setTag(0);
    BoosterPanel->addChild(BoosterUseBtn[k].get(), 2);
  }
  // With no valid booster engaged the marker falls back to box 1. UseBoosterInt 0 gives place
  // (235, 350) and the text "x2"; 3 gives (655, 350) and "x5".
  const int engaged = UseBoosterInt >= 1 && UseBoosterInt <= 4 ? UseBoosterInt : 1;
  BoosterMarker = child(BoosterPanel, "CornerPanleWithArrow.png", kBoosterPlace[engaged], 3);
  child(BoosterPanel, "BoostBox_Down_text.png", Vec2(562, 134));
  static const char* kInfo[5] = {"x2", "x2", "x3", "x5", "x10"};
  BoosterInfoLabel = Label::createWithTTF(kInfo[engaged], "Gloria.ttf", 45);
  BoosterInfoLabel->setPosition(Vec2(935, 135));
  BoosterPanel->addChild(BoosterInfoLabel.get(), 1);
  BoosterCloseBtn = child(BoosterPanel, "Popup_Close.png", Vec2(1010, 570), 4);
  BoosterCloseBtn->setName("BoosterCloseBtn");
  openPopup(BoosterPanel, 501);
}

// Callable before the panel is built, since an empty button is skipped, but kind itself is not
// checked and must lie in the array. The running loop is stopped first, otherwise two endless
// animations would set frames on the same sprite. One round lasts 16 frames of 0.1 s plus the 1 s
// pause, 2.6 s.
void PlayArea::setBoosterButtonAnimation(int kind, bool cancel) {
  Sprite* button = BoosterUseBtn[kind];
  if (!button) return;
  const char* pattern = cancel ? "Booster_Cancle_Btn_Animation_%d.png" : "Booster_Use_Btn_Animation_%d.png";
  button->stopAllActions();
  button->setTag(cancel ? 10 : 0);
  button->runAction(RepeatForever::create(Sequence::create(
      Animate::create(createFrameAnimation(pattern, 1, 16, 0.1f)), DelayTime::create(1.0f))));
}

// Moves the marker alone; the text of BoosterInfoLabel stays as it is.
void PlayArea::moveBoosterMarker(int kind) {
  if (BoosterMarker) BoosterMarker->setPosition(kBoosterPlace[kind]);
}

// --- help panel ---

void PlayArea::HelpTabalCreate() {
  isHelpPenal = true;
  HelpPageIndex = -1;
  // Closing detaches the panel only after a delay and leaves HelpLayer set, so a quick reopening
  // can still find the old panel attached. It is taken out here before the member is overwritten.
  if (HelpLayer) HelpLayer->removeFromParentAndCleanup(true);
  HelpLayer = popupLayer("HelpLayer");
  auto frame = child(HelpLayer, "Help_Popup_Animation_Penal_1.png", Vec2(568, 335), 0);
  frame->runAction(RepeatForever::create(
      Animate::create(createFileAnimation("Help_Popup_Animation_Penal_%d.png", 1, 2, 0.2f))));
  HelpCloseBtn = child(HelpLayer, "Popup_Close.png", Vec2(1010, 570), 3);
  HelpCloseBtn->setName("HelpCloseBtn");
  HelpBack = child(HelpLayer, "HelpBackPenal1.png", Vec2(572, 327));
  HelpBack->setScale(ScreenScale());

  // The pages stand side by side in a window the size of the page frame; the
  // window does not scroll by itself, the drag moves the pages.
  const Size back = HelpBack->getContentSize();
  helpScroll_ = ScrollView::create(back);
  helpScroll_->setName("HelpScroll");
  helpScroll_->setDirection(ScrollView::Direction::Horizontal);
  helpScroll_->setTouchEnabled(false);
  helpScroll_->setBounceable(false);
  helpScroll_->setInnerContainerSize(Size(slot::kHelpPageWidth * slot::kHelpPages, back.height));
  helpScroll_->setPosition(Vec2(0, 0));
  HelpBack->addChild(helpScroll_.get(), 1);
  // The pages are added to helpScroll_, so it has to exist by now.
  for (int i = 0; i < slot::kHelpPages; ++i) buildHelpPage(i, back);

  for (int i = 0; i < slot::kHelpPages; ++i) {
    // The dots start at x 500 and stand 30 apart, so page 2 has its dot at 560. They are dimmed to
    // 100 of 255, and the marker, the same picture at full opacity, lies over the current one.
    HelpDot[i] = child(HelpLayer, "Help_penal_Dot1.png", Vec2(500.f + 30.f * i, 65), 2);
    HelpDot[i]->setOpacity(100);
    HelpBtnText[i] = child(HelpLayer, ("HelpBtnText_" + std::to_string(i) + ".png").c_str(), Vec2(571, 593), 2);
    HelpBtnText[i]->setName("HelpBtnText" + std::to_string(i));
    HelpBtnText[i]->setVisible(i == 0);
  }
  HelpDotMarker = child(HelpLayer, "Help_penal_Dot1.png", HelpDot[0]->getPosition(), 3);
  HelpDotMarker->setName("HelpDotMarker");
  helpCurrentPage_ = 0;
  // The backdrop is raised to the panel's z-order before the panel is added,
  // so that the panel lies over it.
  ColorLayerCreate();
  colorLayer_->setLocalZOrder(501);
  HelpLayer->setScale(0.0f);
  addChild(HelpLayer.get(), 501);
  HelpLayer->runAction(EaseElasticInOut::create(ScaleTo::create(0.2f, ScreenScale()), 0.3f));
  isPoppupOpen = true;
}

// Builds page i as a layer holding one picture and places it as if page 0 were at rest. Page 0
// stays still; the others loop through their frames with a 1 s pause, so page 1 takes 2.1 s plus 1
// s a round.
void PlayArea::buildHelpPage(int i, const Size& back) {
  // Frames of the animated pages 1 to 4; page 0 is one picture file.
  static const int kFrames[slot::kHelpPages] = {0, 21, 24, 1, 5};
  auto page = Layer::create();
  page->setName("HelpPage" + std::to_string(i));
  // Makes the position below refer to the page's middle, in line with its anchor point.
  page->setIgnoreAnchorPointForPosition(false);
  page->setContentSize(Size(slot::kHelpPageWidth, 637));
  page->setAnchorPoint(Vec2(0.5f, 0.5f));
  page->setPosition(Vec2(slot::HelpPageX(i, 0), back.height / 2));
  RefPtr<Sprite> picture;
  if (i == 0) {
    picture = Sprite::create("HelpScreenAnimation_0_1.png");
  } else {
    const std::string pattern = "HelpScreenAnimation_" + std::to_string(i) + "_%d.png";
    picture = Sprite::createWithSpriteFrameName("HelpScreenAnimation_" + std::to_string(i) + "_1.png");
    picture->runAction(RepeatForever::create(Sequence::create(
        Animate::create(createFrameAnimation(pattern.c_str(), 1, kFrames[i], 0.1f)), DelayTime::create(1.0f))));
  }
  picture->setPosition(Vec2(slot::kHelpPageWidth / 2, 637.f / 2));
  setPerAxisScale(picture);
  // helpPageAt finds the picture again by the tag 1000.
  page->addChild(picture.get(), 1, 1000);
  helpScroll_->addChild(page.get(), 1);
  HelpPage[i] = page;
}

// Returns the page whose picture lies under the point, or -1. The window is tested first because
// pages beside it are still nodes with a position and would otherwise be hit outside the frame.
int PlayArea::helpPageAt(const Vec2& world) const {
  const Vec2 inView = helpScroll_->convertToNodeSpace(world);
  const Size view = helpScroll_->getViewSize();
  if (inView.x < 0 || inView.y < 0 || inView.x > view.width || inView.y > view.height) return -1;
  for (int i = 0; i < slot::kHelpPages; ++i) {
    const Node* picture = HelpPage[i]->getChildByTag(1000);
    if (picture && picture->getBoundingBox().containsPoint(HelpPage[i]->convertToNodeSpace(world))) return i;
  }
  return -1;
}

// Slides every page to its place for the given resting page, which must be a valid index. Title
// and dot marker switch at once, while the pages take 0.3 s.
void PlayArea::restHelpPages(int page) {
  for (int i = 0; i < slot::kHelpPages; ++i) {
    HelpPage[i]->stopAllActions();
    HelpPage[i]->runAction(
        MoveTo::create(0.3f, Vec2(slot::HelpPageX(i, page), HelpPage[i]->getPositionY())));
    HelpBtnText[i]->setVisible(i == page);
  }
  HelpDotMarker->setPosition(HelpDot[page]->getPosition());
  helpCurrentPage_ = page;
}

// Returns true when the tap was used up by the button. The closing itself is left to the caller.
bool PlayArea::tapsCloseButton(Sprite* close, const Touch& t) {
  if (!isHit(close, t)) return false;
  setToucheOff(0.5f);
  playTapSound();
  pressButton(close, 1.0f, Press::Normal, nullptr);
  return true;
}

void PlayArea::tapHelpPanel(const Touch& t) {
  // The two points are kept in different spaces: HelpTouchLast in the panel's, for the steps of
  // the drag, and HelpTouchStart in the play area's, for its whole length.
  HelpTouchLast = HelpLayer->convertToNodeSpace(t.getLocation());
  HelpTouchStart = convertToNodeSpace(t.getLocation());
  if (tapsCloseButton(HelpCloseBtn, t)) {
    closeHelpPanel(0.6f);
    return;
  }
  HelpPageIndex = helpPageAt(t.getLocation());
  // The finger takes the pages over from a slide still running.
  if (HelpPageIndex >= 0)
    for (auto& page : HelpPage) page->stopAllActions();
}

// The flag and the page index are cleared at once, so a finger still down no longer moves pages
// while the panel scales out.
void PlayArea::closeHelpPanel(float layerDelay) {
  isHelpPenal = false;
  HelpPageIndex = -1;
  closeAndRemove(HelpLayer, layerDelay);
}

// Moves all pages by the step since the last event. A step of 30 in the panel with the frame
// scaled to 1.5 becomes 20 for the pages. HelpTouchLast must follow each time, or earlier steps
// would be added again.
void PlayArea::onTouchesMoved(const std::vector<Touch>& touches) {
  if (touches.empty() || !isHelpPenal || HelpPageIndex < 0) return;
  const Vec2 p = HelpLayer->convertToNodeSpace(touches.back().getLocation());
  // The pages live in the page frame, whose units are the panel's over its scale.
  const float dx = (p.x - HelpTouchLast.x) / HelpBack->getScaleX();
  for (auto& page : HelpPage) page->setPositionX(page->getPositionX() + dx);
  HelpTouchLast = p;
}

// A touch on a page without any movement also ends here. That matters because tapHelpPanel has
// stopped the slide, and restHelpPages brings the pages to rest again.
void PlayArea::onTouchesEnded(const std::vector<Touch>& touches) {
  if (touches.empty() || !isHelpPenal || HelpPageIndex < 0) return;
  const float d = convertToNodeSpace(touches.back().getLocation()).x - HelpTouchStart.x;
  restHelpPages(slot::HelpPageAfterDrag(HelpPage[0]->getPositionX(), HelpPage[slot::kHelpPages - 1]->getPositionX(),
                                        HelpPageIndex, d));
  HelpPageIndex = -1;
}

// The removal runs on its own 0.35 s clock, whatever layerDelay is. The member that holds the
// panel is not cleared.
void PlayArea::closeAndRemove(Node* panel, float layerDelay) {
  closePopup(panel, 0.2f, layerDelay);
  // Scaled out after 0.3 s: then it goes.
  if (panel) panel->runAction(Sequence::create(DelayTime::create(0.35f), RemoveSelf::create()));
}

// --- out of coins ---

void PlayArea::OutofCoinPopCreate() {
  isOutofCoinPop = true;
  if (OutofCoinLayer) OutofCoinLayer->removeFromParentAndCleanup(true);
  OutofCoinLayer = popupLayer("OutofCoinLayer");
  child(OutofCoinLayer, "OutOffCoinPenal.png", Vec2(568, 335), 0);
  auto text = Label::createWithTTF("Not enough coins for This Spin", "Gloria.ttf", 70);
  text->setPosition(Vec2(568, 360));
  OutofCoinLayer->addChild(text.get(), 1);
  OutofCoinCloseBtn = child(OutofCoinLayer, "Popup_Close.png", Vec2(1005, 580), 2);
  OutofCoinCloseBtn->setName("OutofCoinCloseBtn");
  openPopup(OutofCoinLayer, 501);
}

void PlayArea::tapOutOfCoinPopup(const Touch& t) {
  if (tapsCloseButton(OutofCoinCloseBtn, t)) closeOutOfCoinPopup(0.6f);
}

void PlayArea::closeOutOfCoinPopup(float layerDelay) {
  isOutofCoinPop = false;
  closeAndRemove(OutofCoinLayer, layerDelay);
  // Automatic spins are off and the machine is at rest again; the fast mode
  // goes with them, so the next spin runs at the normal speed.
  AutoBtn->setTexture("Play_Auto_Round.png");
  hideSpinCounter();
  setSpinPicture("Spin_Round_Btn_3.png");
  // endPresentationCycle takes the tags 10 and 20 as automatic spins, so 0 keeps it from
  // scheduling another one.
  AutoBtn->setTag(0);
  TurboBtn->setTexture("Play_Booster_Round.png");
  TurboBtn->setTag(0);
  ReelSpeed = slot::kNormalReelSpeed;
  TapOnAllBtn();
}

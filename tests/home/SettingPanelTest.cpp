#include <string>

#include "PushedScreenFixture.h"
#include "app/Store.h"
#include "home/SettingPanel.h"

namespace {

using engine::AudioEngine;
using engine::Vec2;

class SettingPanelScreen : public hometest::PushedScreenFixture {
 protected:
  SettingPanel* open() { return push<SettingPanel>(SettingPanel::createScene()); }
  static std::string image(const engine::Sprite* s) { return s->getResourceName(); }
  static float musicVolume() { return AudioEngine::getInstance().getBackgroundMusicVolume(); }
  static float effectsVolume() { return AudioEngine::getInstance().getEffectsVolume(); }
};

// Opening the panel applies the switches as loaded, stores them again and
// shows each one's state.
TEST_F(SettingPanelScreen, OpeningAppliesStoresAndShowsTheSwitches) {
  struct Case {
    bool music, sound, notices;
  };
  for (const Case& c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, true},
                        Case{false, false, false}}) {
    SCOPED_TRACE(std::to_string(c.music) + std::to_string(c.sound) + std::to_string(c.notices));
    isMusicOn = c.music;
    isSoundOn = c.sound;
    NoticeBool = c.notices;
    SettingPanel* panel = open();
    EXPECT_EQ(store::has("isMusicOn") && store::getBool("isMusicOn"), c.music);
    EXPECT_EQ(store::has("isSoundOn") && store::getBool("isSoundOn"), c.sound);
    EXPECT_TRUE(store::has("NoticeBool"));
    EXPECT_EQ(store::getBool("NoticeBool"), c.notices);
    EXPECT_FLOAT_EQ(musicVolume(), c.music ? 0.3f : 0.0f);
    EXPECT_FLOAT_EQ(effectsVolume(), c.sound ? 0.5f : 0.001f);
    const bool on[3] = {c.music, c.sound, c.notices};
    for (int s = 0; s < 3; ++s) {
      EXPECT_EQ(image(panel->switchButton(SettingPanel::Switch(s))), on[s] ? "SettingBtnOn.png" : "SettingBtnOff.png")
          << s;
    }
    engine::Director::getInstance()->popScene();
    frame();
  }
}

// Each switch acts at once and is stored; switched back, music returns to 0.3
// and effects to 0.5.
TEST_F(SettingPanelScreen, EachSwitchActsAtOnceAndIsStored) {
  struct Case {
    SettingPanel::Switch which;
    bool* flag;
    const char* key;
    float (*volume)();
    float offVolume, onVolume;
  };
  const Case cases[] = {
      {SettingPanel::Music, &isMusicOn, "isMusicOn", &musicVolume, 0.0f, 0.3f},
      {SettingPanel::Sound, &isSoundOn, "isSoundOn", &effectsVolume, 0.001f, 0.5f},
      {SettingPanel::Notices, &NoticeBool, "NoticeBool", nullptr, 0, 0},
  };
  SettingPanel* panel = open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    engine::Sprite* sw = panel->switchButton(c.which);
    const int clicks = played("Button_Click.mp3");
    tap(sw);
    EXPECT_EQ(played("Button_Click.mp3"), clicks + 1);
    EXPECT_FALSE(*c.flag);
    EXPECT_TRUE(store::has(c.key));
    EXPECT_FALSE(store::getBool(c.key));
    EXPECT_EQ(image(sw), "SettingBtnOff.png");
    if (c.volume) EXPECT_FLOAT_EQ(c.volume(), c.offVolume);
    advance(0.5);
    tap(sw);
    EXPECT_TRUE(*c.flag);
    EXPECT_TRUE(store::getBool(c.key));
    EXPECT_EQ(image(sw), "SettingBtnOn.png");
    if (c.volume) EXPECT_FLOAT_EQ(c.volume(), c.onVolume);
    advance(0.5);
  }
  // With effects off, the next click is played at the muted volume.
  tap(panel->switchButton(SettingPanel::Sound));
  advance(0.5);
  tap(panel->switchButton(SettingPanel::Notices));
  EXPECT_FLOAT_EQ(audio_->calls().back().volume, 0.001f);
}

TEST_F(SettingPanelScreen, TwoTapsWithinHalfASecondChangeASwitchOnce) {
  SettingPanel* panel = open();
  engine::Sprite* music = panel->switchButton(SettingPanel::Music);
  tap(music);
  advance(0.45);
  tap(music);
  EXPECT_FALSE(isMusicOn) << "the second tap fell in the 0.5 s lock";
  EXPECT_EQ(played("Button_Click.mp3"), 1);
  advance(0.1);
  tap(music);
  EXPECT_TRUE(isMusicOn);
}

// The five buttons, each after its press squash: back pops, the others reach
// the bridge (studio page, share sheet with the game's page, support mail,
// game's page).
TEST_F(SettingPanelScreen, ButtonsReachTheBridgeAfterTheirSquash) {
  const std::string game = "https://play.google.com/store/apps/details?id=org.marigold.reels";
  struct Case {
    int button;
    std::vector<std::string> hostCalls;
    std::vector<std::string> links;
    int review;
  };
  const Case cases[] = {
      {2, {"isConnected"}, {"https://play.google.com/store/apps/developer?id=Marigold%20Studio"}, 0},
      {3, {"showLoadingBar", "sharePhoto(" + game + ")"}, {}, 0},
      {4, {}, {"mailto:to=support@marigold-reels.example?cc=&subject=Marigold Reels Review &body=Write us your valuable review"}, 1},
      {5, {}, {game}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    store::setInt("isReviewCancle", 0);
    host_->clear();
    std::remove(scratch_.file("links.txt").c_str());
    SettingPanel* panel = open();
    tap(panel->button(c.button));
    EXPECT_EQ(played("Button_Click.mp3"), 1);
    advance(0.25);
    EXPECT_TRUE(host_->callNames().empty()) << "acts after the squash";
    advance(0.1);
    EXPECT_EQ(host_->callNames(), c.hostCalls);
    EXPECT_EQ(openedLinks(), c.links);
    EXPECT_EQ(store::getInt("isReviewCancle"), c.review);
    EXPECT_EQ(scenes(), 2u);
    engine::Director::getInstance()->popScene();
    frame();
    audio_->clear();
  }

  SettingPanel* panel = open();
  tap(panel->button(1));
  advance(0.25);
  EXPECT_EQ(scenes(), 2u);
  advance(0.1);
  EXPECT_EQ(scenes(), 1u) << "back to the screen below";
}

TEST_F(SettingPanelScreen, NoShareSheetWithoutAStoreAddress) {
  engine::Settings::getInstance().loadString("links.store_host = not a web address\n", "test");
  SettingPanel* panel = open();
  tap(panel->button(3));
  advance(0.4);
  EXPECT_TRUE(host_->callNames().empty());
}

// The back button's squash and the back key may ask to leave in the same
// frame (the pops are applied together at the next one): the panel pops only
// itself, whichever frame of the squash the key comes in.
TEST_F(SettingPanelScreen, BackKeyAndBackButtonPopOnlyThePanel) {
  SettingPanel* panel = open();
  back();
  advance(0.5);
  EXPECT_EQ(scenes(), 2u) << "the back key is armed after 1 s";
  advance(0.5);
  back();
  frame();
  EXPECT_EQ(scenes(), 1u);
  for (int frames = 14; frames <= 22; ++frames) {
    SCOPED_TRACE(frames);
    panel = open();
    advance(1.0);
    tap(panel->button(1));
    for (int f = 0; f < frames; ++f) frame();
    back();
    advance(0.5);
    ASSERT_EQ(scenes(), 1u) << "the screen below stays";
  }
}

// A 4:3 window is taller than the design: button 1 moves down and button 2
// up by GameLayerPositionY (about 106) compared with 16:9; the others stay.
TEST_F(SettingPanelScreen, ButtonsOneAndTwoFollowATallScreen) {
  auto places = [&](float w, float h) {
    useWindow(w, h);
    SettingPanel* panel = open();
    std::vector<Vec2> p;
    for (int i = 1; i <= 5; ++i) p.push_back(panel->button(i)->getPosition());
    engine::Director::getInstance()->popScene();
    frame();
    return p;
  };
  const std::vector<Vec2> wide = places(1920, 1080);
  const std::vector<Vec2> tall = places(2048, 1536);
  ASSERT_NEAR(GameLayerPositionY, 106, 0.5);
  EXPECT_NEAR(tall[0].y, wide[0].y - 106, 0.5);
  EXPECT_NEAR(tall[1].y, wide[1].y + 106, 0.5);
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(tall[i].x, wide[i].x, 0.5) << i + 1;
  for (int i = 2; i < 5; ++i) EXPECT_NEAR(tall[i].y, wide[i].y, 0.5) << i + 1;
}

}  // namespace

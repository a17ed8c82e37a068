/*
 * Lists the sprite sheets, single images, sounds and particle effects with their file names and
 * picture sizes, and answers lookups over them. The build functions fill each list once, on the
 * first call of its accessor, and the lists stay constant from then on. The find functions index
 * those lists by name and return pointers into them, so a result stays valid while the program
 * runs. Sheet names appear both in buildSheets() and in sheetBatch(), and the two must be kept in
 * step by hand.
 */
#include "app/resources/ResourceCatalog.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <set>

namespace resources {
namespace {

// `pattern` is a printf format and must hold exactly one int conversion. The result is cut at 127
// characters, so a longer name would silently become a different one.
std::string fmt(const char* pattern, int a) {
  char buf[128];
  std::snprintf(buf, sizeof buf, pattern, a);
  return buf;
}

// The same limit applies here, with two int conversions filled in the order `a`, `b`.
std::string fmt2(const char* pattern, int a, int b) {
  char buf[128];
  std::snprintf(buf, sizeof buf, pattern, a, b);
  return buf;
}

// Frames `pattern` formatted with first..last, all of one size.
void addRun(std::vector<ImageSpec>& out, const char* pattern, int first, int last, int w, int h) {
  // Both ends are included: first 1 and last 19 give 19 frames, first 0 and last 22 give 23. When
  // `last` is below `first`, nothing is added.
  for (int i = first; i <= last; ++i) out.push_back({fmt(pattern, i), w, h});
}

// Indexed by symbol id 1 to 12, with entry 0 as padding. The sheets hold two pictures more than
// the number given here, because their frames run from 0 to the number plus 1.
const int kSymbolFrames[13] = {0, 23, 23, 19, 22, 20, 21, 21, 16, 29, 26, 27, 28};

// Paylines 1 to 9 (index 0 unused).
const Rgb kLineColour[10] = {{0, 0, 0},     {6, 254, 0},   {0, 109, 254}, {0, 255, 138}, {255, 0, 0},
                             {254, 245, 0}, {0, 245, 254}, {254, 114, 0}, {255, 0, 233}, {165, 92, 255}};

// Sizes shared by a sheet frame and the single file of the same picture.
constexpr int kSymbolW = 150, kSymbolH = 142;
// The green button appears as a sheet run and as a single file; using these constants in both
// places keeps the two sizes equal.
constexpr int kGreenBtnW = 300, kGreenBtnH = 86;

SheetEntry sheet(const std::string& plist) {
  SheetEntry s;
  s.name = plist;
  // The texture shares the sheet's base name: the 6 characters of ".plist" are cut off and ".png"
  // is put on, so "GemsAnimation.plist" gives "GemsAnimation.png". The name passed in must
  // therefore end in ".plist".
  s.texture = plist.substr(0, plist.size() - 6) + ".png";
  return s;
}

// Sheets are appended in the order of the batches in sheetBatch(), 41 in all. A new sheet needs an
// entry here for its frames and one there for its batch.
std::vector<SheetEntry> buildSheets() {
  std::vector<SheetEntry> v;
  // The returned reference points into `v`, and the next add() may reallocate the vector. Each
  // sheet's frames must be complete before another sheet is added.
  auto add = [&](const std::string& plist) -> SheetEntry& {
    v.push_back(sheet(plist));
    return v.back();
  };
  // Batch 1
  addRun(add("GemsAnimation.plist").frames, "Gems_Animation_%d.png", 1, 19, 64, 60);
  addRun(add("ProgressStarAnimation.plist").frames, "Progress_Star_Animation_%d.png", 1, 11, 62, 60);
  addRun(add("DollerAnimation.plist").frames, "Doller_Animation_%d.png", 1, 18, 64, 60);
  addRun(add("LevelBackPenalAnimation.plist").frames, "Back_Panle_Animation_%d.png", 1, 41, 388, 352);
  // Batch 2
  addRun(add("MissionBtnAnimation.plist").frames, "Mission_Btn_Animation_%d.png", 1, 38, 180, 150);
  {
    // These two frames differ in size, so they are pushed one by one; addRun() gives a whole run a
    // single size.
    SheetEntry& s = add("RankingBtnAnimation.plist");
    s.frames.push_back({"LevelBtn_Animation_2_1.png", 220, 220});
    s.frames.push_back({"LevelBtn_Animation_3_1.png", 150, 150});
  }
  addRun(add("LevelSpinFrontPenalAnimation.plist").frames, "Level_Spin_Fornt_panle_%d.png", 1, 19, 186, 78);
  addRun(add("SpinButtonAnimation.plist").frames, "Spin_Button_Animation_%d.png", 1, 20, 112, 112);
  // Batch 3
  addRun(add("SparkAnimation.plist").frames, "Spark_Particle_%d.png", 1, 10, 84, 84);
  addRun(add("GreenBtnAnimation.plist").frames, "GreenButtonAnimation_%d.png", 1, 22, kGreenBtnW, kGreenBtnH);
  addRun(add("MissionRedAnimation.plist").frames, "MissionRedBtnAnimation_%d.png", 1, 17, 300, 44);
  // Batch 4
  addRun(add("BigSpinTitleAnimation.plist").frames, "BigSpinTitleAnimation_%d.png", 0, 22, 920, 140);
  // Numbering starts at 1 here, unlike the title run above, which starts at 0. Code that steps
  // through frames has to know the first number of its run.
  addRun(add("DailyBonusAnimation.plist").frames, "DailyBonusAnimation_%d.png", 1, 20, 520, 110);
  {
    // One sheet can carry several runs of different sizes: 29 button frames of 150 by 66 and 4
    // pictures of 64 by 40.
    SheetEntry& s = add("PlayBoosterBtnAnimation.plist");
    addRun(s.frames, "PlayBoosterBtn_%d.png", 1, 29, 150, 66);
    addRun(s.frames, "PlayUseBoosterImages_%d.png", 1, 4, 64, 40);
  }
  {
    SheetEntry& s = add("BoosterPenalBtnAnimation.plist");
    addRun(s.frames, "Booster_Use_Btn_Animation_%d.png", 1, 16, 190, 260);
    addRun(s.frames, "Booster_Cancle_Btn_Animation_%d.png", 1, 16, 190, 260);
  }
  // Batch 5 (help pages 1 to 4 and the first symbols)
  addRun(add("HelpScreenAnimation2.plist").frames, "HelpScreenAnimation_2_%d.png", 1, 24, 760, 380);
  addRun(add("HelpScreenAnimaton1.plist").frames, "HelpScreenAnimation_1_%d.png", 1, 21, 760, 380);
  {
    // Two help pages share this sheet. The first has a single frame, written as a run from 1 to 1,
    // and the second has five.
    SheetEntry& s = add("HelpScreenAnimation3.plist");
    addRun(s.frames, "HelpScreenAnimation_3_%d.png", 1, 1, 760, 380);
    addRun(s.frames, "HelpScreenAnimation_4_%d.png", 1, 5, 760, 380);
  }
  // Symbol 1 has the count 23, so its frames run from 0 to 24, which makes 25 pictures; symbol 8,
  // with 16, gets 0 to 17. An id outside 1 to 12 would read the count table wrongly or out of
  // bounds, as nothing checks it here.
  auto symbols = [&](int id) {
    SheetEntry& s = add(fmt("PlayBoxImages%d.plist", id));
    for (int j = 0; j <= kSymbolFrames[id] + 1; ++j)
      s.frames.push_back({fmt2("PlayBoxImgaes_%d_%d.png", id, j), kSymbolW, kSymbolH});
  };
  symbols(1);
  symbols(2);
  // Batch 6
  for (int id = 3; id <= 7; ++id) symbols(id);
  // Batch 7
  symbols(11);
  // The ids are out of numeric order on purpose of matching the seventh list in sheetBatch(),
  // which starts with 11 and 12.
  symbols(12);
  symbols(8);
  symbols(9);
  symbols(10);
  // Batch 8
  addRun(add("LevelUpPenalAnimaiton.plist").frames, "LevelUpPenalAnimation_%d.png", 1, 45, 660, 500);
  addRun(add("LevelUpStarAnimation.plist").frames, "LevelUpStarAnimation_%d.png", 1, 14, 190, 170);
  addRun(add("LevelUpTextAnimation.plist").frames, "LevelUpText_%d.png", 1, 35, 440, 110);
  addRun(add("BonusCoinAnimation.plist").frames, "BonusCoinTextAnimation_%d.png", 1, 12, 360, 60);
  {
    // Three runs of different sizes share this sheet: 28, 25 and 20 frames, 73 in total.
    SheetEntry& s = add("DoublePenalAnimation.plist");
    addRun(s.frames, "DoubleTotalPenal_%d.png", 1, 28, 320, 70);
    addRun(s.frames, "DoubleGemsPenal_%d.png", 1, 25, 280, 70);
    addRun(s.frames, "Left_Card_Animation_%d.png", 1, 20, 150, 190);
  }
  // Batch 9
  addRun(add("BonusTitleAnimation.plist").frames, "BounusTitleAnimation_%d.png", 1, 36, 620, 260);
  {
    // The two runs have different lengths, 26 and 17 frames, so a player of these animations
    // cannot use one frame count for both.
    SheetEntry& s = add("FreeSpinNumberAnimation.plist");
    addRun(s.frames, "FreeSpin10Animation_%d.png", 1, 26, 400, 220);
    addRun(s.frames, "FreeSpin5Animation_%d.png", 1, 17, 400, 220);
  }
  addRun(add("YouWinTextAnimation.plist").frames, "YouWinTextAnimation_%d.png", 1, 27, 440, 110);
  addRun(add("CongratulationTextAnimation.plist").frames, "CongratulationTextAnimation_%d.png", 1, 37, 640, 100);
  addRun(add("ComplateNotificationAnimation.plist").frames, "ComplateNotifacationAnimation_%d.png", 1, 25, 620, 110);
  {
    // The numbered run is followed by one picture of another size, which makes 43 frames.
    SheetEntry& s = add("RateAsPenalAnimation.plist");
    addRun(s.frames, "RateUsPenal_%d.png", 1, 42, 360, 340);
    s.frames.push_back({"RateUsThumb_1.png", 150, 150});
  }
  return v;
}

// Fixed names come first as a literal list, then the numbered families are appended by loops.
// Several names here are also sheet frames, such as "Gems_Animation_1.png"; apart from the green
// button, their sizes are written out twice, so a change must be made in both places.
std::vector<ImageSpec> buildImages() {
  std::vector<ImageSpec> v = {
      // Splash, loading screens, backdrops
      {"SP_Bg.png", 1136, 640},
      {"SP_Coin.png", 200, 200},
      {"SP_Star.png", 320, 200},
      {"SP_LightRoundAnimation.png", 560, 560},
      {"Loading_1.png", 220, 44},
      {"Loading_2.png", 220, 44},
      {"Loading_3.png", 220, 44},
      {"Loading_4.png", 220, 44},
      {"Progress_bar_back.png", 600, 50},
      {"Progress_bar_Front.png", 584, 34},
      {"Ad_Size.png", 640, 100},
      {"AdsPopup.png", 740, 480},
      {"AdsLine.png", 560, 6},
      {"AdsBtn_1.png", 230, 50},
      {"AdsBtn_3.png", 200, 46},
      // Top bar and home screen
      {"MainPenal.png", 1136, 76},
      {"MainPenalSingleLine.png", 6, 60},
      {"Progress_BackSprite.png", 260, 46},
      {"Progress_UpSprite.png", 244, 30},
      {"Progress_Star_Animation_1.png", 62, 60},
      {"GemsPanle.png", 200, 56},
      {"Gems_Animation_1.png", 64, 60},
      {"DollerPenal.png", 240, 56},
      {"Doller_Animation_1.png", 64, 60},
      {"SettingBtn.png", 80, 70},
      {"FreeCoinIcon.png", 148, 160},
      {"FreeCoinIconUppenal.png", 154, 148},
      {"FreeCoinIconUppenal1.png", 154, 148},
      {"FreeCoinIconBackLight.png", 220, 220},
      {"Level_Round_Animation.png", 470, 470},
      {"Back_Panle_Animation_1.png", 388, 352},
      {"RateUsPenal_1.png", 360, 340},
      {"RateUsThumb_1.png", 150, 150},
      {"LevelBtn_Animation_2_1.png", 220, 220},
      {"LevelBtn_Animation_3_1.png", 150, 150},
      {"Level_UP_Penal_1.png", 250, 52},
      {"Level_UP_Penal_2.png", 250, 52},
      {"Level_UP_Penal_3.png", 250, 52},
      {"Mission_Btn_Animation_1.png", 180, 150},
      {"Spark_Particle_1.png", 84, 84},
      // Mini spin
      {"Level_Spin_Back_panle.png", 420, 150},
      {"Level_Spin_Back1_panle.png", 174, 66},
      {"Level_Spin_Fornt_panle_1.png", 186, 78},
      {"Spin_Next_Btn.png", 56, 30},
      {"Spin_Information_Btn.png", 62, 62},
      {"Spin_Progress_Back_Penal.png", 220, 24},
      {"Spin_Progress_Front_Panle.png", 212, 16},
      {"Spin_Button_Animation_1.png", 112, 112},
      {"Plane_Back_Panle.png", 640, 440},
      {"Speed_Up_Text.png", 380, 80},
      {"Spine_Pay_Table.png", 900, 420},
      // Missions
      {"Misson_Back_Panle.png", 940, 520},
      {"MissonBackPenal.png", 900, 400},
      {"Quest_Panle.png", 860, 140},
      {"MissonLevelOff.png", 100, 100},
      {"MissonLevelOn.png", 100, 100},
      {"MissonCirle.png", 40, 40},
      {"MissionRedBtnAnimation_1.png", 300, 44},
      {"RedBtnCoin.png", 32, 32},
      {"FinishedSprite.png", 130, 70},
      {"ClaimButtonText.png", 170, 48},
      {"ClaimButtonText1.png", 170, 48},
      {"GreenButtonAnimation_1.png", kGreenBtnW, kGreenBtnH},
      // Free coins
      {"FreeCoinPenal.png", 820, 460},
      {"Coin_Box_Animation_1.png", 326, 212},
      {"Coin_Box_Animation_2.png", 326, 212},
      {"Coin_Box_Animation_3.png", 326, 212},
      {"Icon_Round_Animation.png", 320, 320},
      {"Popup_Close.png", 70, 70},
      {"CoinIcon.png", 110, 110},
      // Daily bonus wheel
      {"Spin_BackGround.png", 1136, 640},
      {"BigSpinLigthAnimation_1.png", 640, 640},
      {"BigSpinLigthAnimation_2.png", 640, 640},
      {"BigSpinLigthAnimation_3.png", 640, 640},
      {"Big_Spin_Back_Part.png", 500, 500},
      {"BigSpin_Wheel.png", 440, 440},
      {"BigSpinHihlight.png", 440, 440},
      {"BigSpinArrow.png", 500, 500},
      {"BigSpin_Button.png", 120, 120},
      {"BigSpinTitleAnimation_0.png", 920, 140},
      {"BigSpinTitleAnimation_1.png", 920, 140},
      {"SettingBtn_0.png", 90, 80},
      {"Daily_Bonus_Popup.png", 900, 520},
      {"DailyBonusAnimation_1.png", 520, 110},
      {"CalenderBtn.png", 44, 44},
      {"StarBtn.png", 48, 48},
      // Settings panel
      {"SettingPenal.png", 1136, 640},
      {"SettingPenalUp.png", 420, 90},
      {"SettingPenalUp1.png", 1136, 640},
      {"ButtonBackPart.png", 150, 60},
      {"SettingBtnOn.png", 150, 60},
      {"SettingBtnOff.png", 150, 60},
      {"SettingBtn_1.png", 220, 76},
      {"SettingBtn_2.png", 120, 64},
      {"SettingBtn_3.png", 200, 76},
      {"SettingBtn_4.png", 200, 76},
      {"SettingBtn_5.png", 200, 76},
      // Play screen
      {"PlayBackBtn.png", 90, 64},
      {"PlayDownPanle.png", 1136, 100},
      {"BetpanleBack.png", 214, 80},
      {"BetpanleMinus.png", 46, 46},
      {"BetpanlePlush.png", 46, 46},
      {"PlayInformationBtn.png", 80, 70},
      {"Play_Booster_Round.png", 100, 80},
      {"Play_Booster_Round1.png", 100, 80},
      {"Play_Auto_Round.png", 100, 80},
      {"Play_Auto_Round1.png", 100, 80},
      {"PlayMaxBetBtn.png", 104, 80},
      {"Spin_Round_Btn_1.png", 150, 150},
      {"Spin_Round_Btn_2.png", 150, 150},
      {"Spin_Round_Btn_3.png", 150, 150},
      {"Spin_Round_Btn_4.png", 150, 150},
      {"Spin_Round_Btn_5.png", 150, 150},
      {"Win_Prize_Penal.png", 260, 64},
      {"CenterPanleBack.png", 852, 530},
      {"CenterPanleUp.png", 852, 530},
      {"PlayNumberPanle.png", 40, 40},
      {"Double_Up_BtnAnimation_1.png", 260, 120},
      {"Double_Up_BtnAnimation_2.png", 260, 120},
      {"Double_Up_BtnAnimation_3.png", 260, 120},
      {"WhiteLineAnim_0.png", 160, 147},
      {"LineStarAnimation_1.png", 36, 60},
      {"LineStarAnimation_2.png", 36, 60},
      // Help, out of coins, boosters
      {"Help_Popup_Animation_Penal_1.png", 960, 560},
      {"Help_Popup_Animation_Penal_2.png", 960, 560},
      {"HelpBackPenal1.png", 864, 460},
      {"HelpScreenAnimation_0_1.png", 760, 380},
      {"Help_penal_Dot1.png", 20, 20},
      {"OutOffCoinPenal.png", 1000, 500},
      {"Boost_Panle.png", 920, 500},
      {"BoostBox_Down_text.png", 600, 50},
      {"CornerPanleWithArrow.png", 204, 276},
      {"PlayUseBoosterImages_1.png", 64, 40},
      {"PlayUseBoosterImages_2.png", 64, 40},
      {"PlayUseBoosterImages_3.png", 64, 40},
      {"PlayUseBoosterImages_4.png", 64, 40},
      // Level up and win popups
      {"LevelUpPenalBackCircle.png", 700, 700},
      {"StarBackCircle.png", 300, 300},
      {"OkButtonText.png", 100, 48},
      {"ComplateNotifacationAnimation_1.png", 620, 110},
      {"WinPopRoundAnimation.png", 700, 700},
      {"WinPopStarAnimation.png", 700, 700},
      {"NormalWinText.png", 300, 90},
      {"NormalWinPenal.png", 400, 80},
      {"WInPopText_0.png", 560, 90},
      {"WInPopText_1.png", 560, 160},
      {"WInPopText_2.png", 560, 160},
      {"WInPopText_3.png", 560, 160},
      {"WinPppTextPanle.png", 720, 170},
      {"BonusPopRoundAnimation.png", 700, 700},
      {"BonusPopStarAnimation.png", 700, 700},
      {"BounusTitleAnimation_2.png", 620, 260},
      {"FreeSpinPopRoundAnimation.png", 700, 700},
      {"FreeSpinPopStarAnimation.png", 700, 700},
      {"FreeSpinBackRound.png", 520, 480},
      {"FreeSpinUpRound.png", 520, 480},
      {"FreeSpinPopTitle.png", 460, 100},
      // Lucky card bonus game
      {"BounusSereenPenal.png", 800, 540},
      {"BounusWinSereenPenal.png", 720, 500},
      {"Lucky_Card_text.png", 380, 80},
      {"BigJokerImages.png", 220, 200},
      {"SmallJokerImages.png", 90, 80},
      {"FirstPopText.png", 640, 90},
      {"PlayJokerText.png", 200, 60},
      {"LuckyCardTotalPanl.png", 360, 54},
      {"Back_To_Game_Text.png", 240, 46},
      // Double-up card game
      {"DoublePenalBaground.png", 1136, 640},
      {"DoublePenalDownPenal.png", 1394, 640},
      {"DoublePenalUpPenal.png", 1394, 640},
      {"Tack_Win_Text.png", 200, 48},
      {"CardSwipSpriteBackCircle.png", 500, 500},
      {"CardSwipSpriteBackStar.png", 500, 500},
      {"LostPopup.png", 800, 420},
      {"LostPopupText.png", 520, 100},
      {"TryAgainText.png", 170, 46},
  };
  // Title frames of the splash screen.
  for (int i = 1; i <= 4; ++i) v.push_back({fmt("SP_Title_Animation_%d.png", i), 720, 200});
  // Help captions, one per page.
  for (int i = 0; i <= 4; ++i) v.push_back({fmt("HelpBtnText_%d.png", i), 420, 56});
  // Booster pictures.
  for (int k = 1; k <= 4; ++k) v.push_back({fmt("BoostBox_%d.png", k), 190, 260});
  // Mini-spin digits, 49 units high.
  for (int d = 0; d <= 9; ++d) v.push_back({fmt("Spin_Number_%d.png", d), 50, 49});
  // Lucky cards: face down, four suits, three jokers.
  for (int k = 0; k <= 7; ++k) v.push_back({fmt("CardPlay_%d.png", k), 88, 114});
  // Double-up select buttons.
  v.push_back({"DoubleCardSelectBtn_1.png", 250, 90});
  // Six buttons form two groups of three: numbers 1 and 4 are 250 wide, the other four are 120,
  // and all are 90 high.
  for (int k = 2; k <= 3; ++k) v.push_back({fmt("DoubleCardSelectBtn_%d.png", k), 120, 90});
  v.push_back({"DoubleCardSelectBtn_4.png", 250, 90});
  for (int k = 5; k <= 6; ++k) v.push_back({fmt("DoubleCardSelectBtn_%d.png", k), 120, 90});
  // The double-up card turn: back frames 1 to 12, then per suit 13 to 20.
  for (int i = 1; i <= 12; ++i) v.push_back({fmt("Card_Swip_Animation_%d.png", i), 950, 490});
  // Four suits with 8 frames each give 32 files, from "Card_Swip_Animation_1_13.png" to
  // "Card_Swip_Animation_4_20.png". The frame number continues after the 12 shared back frames
  // instead of restarting at 1.
  for (int s = 1; s <= 4; ++s)
    for (int i = 13; i <= 20; ++i) v.push_back({fmt2("Card_Swip_Animation_%d_%d.png", s, i), 950, 490});
  // Payline pictures: whole line (_0) and the first 1 to 5 reels. Paylines 2
  // and 3 use the pictures of payline 1.
  const int lineHeights[10] = {0, 154, 0, 0, 440, 440, 240, 240, 440, 440};
  for (int line : {1, 4, 5, 6, 7, 8, 9})
    for (int run = 0; run <= 5; ++run)
      v.push_back({fmt2("WhiteLineAnim_%d_%d.png", line, run), 960, lineHeights[line]});
  return v;
}

// The flag is true for one entry, "bg_music.mp3", the same name that backgroundMusicFile()
// returns; renaming that file means changing both.
std::vector<SoundEntry> buildSounds() {
  return {{"bg_music.mp3", true},     {"tap button.mp3", false},   {"Button_Click.mp3", false},
          {"color tap.mp3", false},   {"big_win_coins.mp3", false}, {"big_win.mp3", false},
          {"mega_win.mp3", false},    {"super_win.mp3", false},     {"StartWeel.mp3", false},
          {"StopWeel.mp3", false},    {"FreeSpinSound.mp3", false}, {"BounusSound.mp3", false},
          {"level_up.mp3", false},    {"levelButtonClick.mp3", false}, {"bottlesound.mp3", false},
          {"wheel_win.mp3", false},   {"particle_1.mp3", false},    {"Prtical_1.mp3", false},
          {"Wrong_SFX_3.mp3", false}};
}

// `v` must outlive the map and must not change afterwards, because the map stores addresses of its
// elements. The callers pass the static lists, which meet both conditions.
template <class T, class KeyOf>
std::map<std::string, const T*> indexBy(const std::vector<T>& v, KeyOf key) {
  std::map<std::string, const T*> m;
  // With duplicate names the later entry replaces the earlier one.
  for (const T& e : v) m[key(e)] = &e;
  return m;
}

}  // namespace

// The list is built at the first call, and the language makes that initialisation thread-safe. It
// is const from then on, which the pointers handed out by findSheet() and sheetOfFrame() depend
// on.
const std::vector<SheetEntry>& spriteSheets() {
  static const std::vector<SheetEntry> v = buildSheets();
  return v;
}

// `batch` counts from 1 to 9, and the lists hold names only; findSheet() turns a name into its
// entry. A misspelt name would not be noticed here, as nothing compares these lists with
// spriteSheets().
const std::vector<std::string>& sheetBatch(int batch) {
  static const std::vector<std::vector<std::string>> batches = {
      {},
      {"GemsAnimation.plist", "ProgressStarAnimation.plist", "DollerAnimation.plist",
       "LevelBackPenalAnimation.plist"},
      {"MissionBtnAnimation.plist", "RankingBtnAnimation.plist", "LevelSpinFrontPenalAnimation.plist",
       "SpinButtonAnimation.plist"},
      {"SparkAnimation.plist", "GreenBtnAnimation.plist", "MissionRedAnimation.plist"},
      {"BigSpinTitleAnimation.plist", "DailyBonusAnimation.plist", "PlayBoosterBtnAnimation.plist",
       "BoosterPenalBtnAnimation.plist"},
      {"HelpScreenAnimation2.plist", "HelpScreenAnimaton1.plist", "HelpScreenAnimation3.plist",
       "PlayBoxImages1.plist", "PlayBoxImages2.plist"},
      {"PlayBoxImages3.plist", "PlayBoxImages4.plist", "PlayBoxImages5.plist", "PlayBoxImages6.plist",
       "PlayBoxImages7.plist"},
      {"PlayBoxImages11.plist", "PlayBoxImages12.plist", "PlayBoxImages8.plist", "PlayBoxImages9.plist",
       "PlayBoxImages10.plist"},
      {"LevelUpPenalAnimaiton.plist", "LevelUpStarAnimation.plist", "LevelUpTextAnimation.plist",
       "BonusCoinAnimation.plist", "DoublePenalAnimation.plist"},
      {"BonusTitleAnimation.plist", "FreeSpinNumberAnimation.plist", "YouWinTextAnimation.plist",
       "CongratulationTextAnimation.plist", "ComplateNotificationAnimation.plist",
       "RateAsPenalAnimation.plist"},
  };
  // A static empty list lets an out-of-range batch return a valid reference, so a caller's loop
  // simply has nothing to do.
  static const std::vector<std::string> none;
  if (batch < 1 || batch > 9) return none;
  return batches[static_cast<size_t>(batch)];
}

const std::vector<ImageSpec>& imageFiles() {
  static const std::vector<ImageSpec> v = buildImages();
  return v;
}

const std::vector<SoundEntry>& sounds() {
  static const std::vector<SoundEntry> v = buildSounds();
  return v;
}

// Each effect pairs its plist with the one texture it draws, which is described like any other
// picture by name and size.
const std::vector<ParticleEntry>& particles() {
  static const std::vector<ParticleEntry> v = {
      {"SN_win1.plist", {"SN_win1.png", 32, 32}},
      {"SN_win2.plist", {"SN_win2.png", 32, 32}},
  };
  return v;
}

// allFileNames() does not include this font, so code that walks all assets has to ask for it
// separately.
const char* labelFontFile() { return "Gloria.ttf"; }
const char* backgroundMusicFile() { return "bg_music.mp3"; }

// The match is exact and includes the ".plist" ending; an unknown name gives null. The index is
// built once, at the first lookup.
const SheetEntry* findSheet(const std::string& plistName) {
  static const auto m = indexBy(spriteSheets(), [](const SheetEntry& s) { return s.name; });
  auto it = m.find(plistName);
  return it == m.end() ? nullptr : it->second;
}

// Only single files are searched. A picture that exists solely inside a sheet gives null here and
// is found through sheetOfFrame().
const ImageSpec* findImageFile(const std::string& name) {
  static const auto m = indexBy(imageFiles(), [](const ImageSpec& s) { return s.name; });
  auto it = m.find(name);
  return it == m.end() ? nullptr : it->second;
}

// Finds the sheet by the name of one of its frames: "Left_Card_Animation_5.png" leads to
// "DoublePenalAnimation.plist". A name that is also a single file still returns its sheet, and a
// name in no sheet gives null.
const SheetEntry* sheetOfFrame(const std::string& frameName) {
  static const std::map<std::string, const SheetEntry*> m = [] {
    std::map<std::string, const SheetEntry*> r;
    // The loop variable must stay a reference, since the address of `s` is stored; a copy would
    // leave dangling pointers.
    for (const SheetEntry& s : spriteSheets())
      for (const ImageSpec& f : s.frames) r[f.name] = &s;
    return r;
  }();
  auto it = m.find(frameName);
  return it == m.end() ? nullptr : it->second;
}

// Returns the highest number from 0 to 999 for which the formatted name exists.
// "Gems_Animation_%d.png" gives 19. The result 0 is ambiguous: it means either no match or that
// only frame 0 exists, as with "WhiteLineAnim_%d.png".
int lastFrameNumber(const std::string& pattern) {
  static const std::set<std::string> names = [] {
    std::set<std::string> r;
    for (const SheetEntry& s : spriteSheets())
      for (const ImageSpec& f : s.frames) r.insert(f.name);
    // Single files count as well, so families that are in no sheet can be asked for:
    // "Card_Swip_Animation_%d.png" gives 12.
    for (const ImageSpec& i : imageFiles()) r.insert(i.name);
    return r;
  }();
  // Remembered per pattern: the generator asks once per frame it draws, from several threads.
  static std::mutex mutex;
  static std::map<std::string, int> known;
  // The lock covers the lookup, the scan and the insertion, so threads asking for the same new
  // pattern do not scan it twice. `names` needs no lock because it is not changed once built.
  std::lock_guard<std::mutex> lock(mutex);
  auto it = known.find(pattern);
  if (it != known.end()) return it->second;
  int last = 0;
  // The scan does not stop at a gap: "AdsBtn_%d.png" has numbers 1 and 3 but no 2, and the answer
  // is 3.
  for (int n = 0; n < 1000; ++n)
    if (names.count(fmt(pattern.c_str(), n))) last = n;
  // A result of 0 is stored too, which spares a pattern without matches the thousand lookups next
  // time.
  known[pattern] = last;
  return last;
}

// Returns the table's number, not the number of pictures in the sheet: symbol 1 gives 23, while
// lastFrameNumber() gives 24 for "PlayBoxImgaes_1_%d.png". Ids outside 1 to 12 give 0.
int symbolFrameCount(int symbolId) {
  if (symbolId < 1 || symbolId > 12) return 0;
  return kSymbolFrames[symbolId];
}

Rgb lineColour(int line) {
  if (line < 1 || line > 9) return Rgb{255, 255, 255};
  return kLineColour[line];
}

// Names come out grouped as sheets, images, sounds and particles. A sheet adds two names, its
// plist and its texture, so the 41 sheets give 82. Their frames are not listed, since a frame is
// an area of the texture and not a file of its own.
std::vector<std::string> allFileNames() {
  std::vector<std::string> v;
  for (const SheetEntry& s : spriteSheets()) {
    v.push_back(s.name);
    v.push_back(s.texture);
  }
  for (const ImageSpec& i : imageFiles()) v.push_back(i.name);
  for (const SoundEntry& s : sounds()) v.push_back(s.name);
  // An effect also adds two names, because its texture is not part of imageFiles().
  for (const ParticleEntry& p : particles()) {
    v.push_back(p.name);
    v.push_back(p.texture.name);
  }
  return v;
}

}  // namespace resources

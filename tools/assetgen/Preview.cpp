// Mock screens composed from the pack at the design places of the layouts, so
// that sizes and looks can be judged together (written by the contact-sheet
// target next to the contact sheet).
#include "Preview.h"

#include <cstdio>

#include "app/resources/ResourceCatalog.h"
#include "Art.h"

namespace assetgen {
namespace {

// Tries the name as a whole image file first, then as a frame of the sheet that sheetOfFrame
// reports. The result points into the catalogue's own entry, so nothing is copied or freed here.
// Null means neither lookup knew the name.
const resources::ImageSpec* specOf(const std::string& name) {
  if (const resources::ImageSpec* s = resources::findImageFile(name)) return s;
  if (const resources::SheetEntry* sh = resources::sheetOfFrame(name))
    for (const auto& f : sh->frames)
      if (f.name == name) return &f;
  return nullptr;
}

// A placed picture: its bottom-left corner in screen pixels (y up) and scale,
// so that children can be placed in its node space.
struct Placed {
  // The scale is the product of all scales up the chain of parents. The defaults describe the
  // screen itself, corner 0,0 at scale 1, so children of a picture that could not be placed land
  // relative to the screen.
  float x0 = 0, y0 = 0, scale = 1;
  bool ok = false;
};

// One mock screen under construction. Each put or label draws at once onto the single canvas, so
// call order is stacking order: later calls cover earlier ones. Positions come in with y up, as in
// the layouts, and are flipped only when handed to the canvas.
class Screen {
 public:
  // The height must agree with the 640 used for flipping y below, and both sides with the size
  // writePreviews passes to writePng.
  Screen() : c_(1136, 640) {}
  // Centre at design point (x, y) (y up) in `parent` node space, or the screen.
  Placed put(const std::string& name, float x, float y, float scale = 1.f, const Placed* parent = nullptr,
             Col tint = Col{1, 1, 1, 1}, float rot = 0.f) {
    // Returned unchanged for an unknown name, with ok still false.
    Placed p;
    const resources::ImageSpec* s = specOf(name);
    // An unknown name is reported and skipped rather than ending the run, so one missing picture
    // does not cost the rest of the mock screen.
    if (!s) {
      std::fprintf(stderr, "preview: unknown %s\n", name.c_str());
      return p;
    }
    float sx = x, sy = y, sc = scale;
    // Positions inside a parent count from its bottom-left corner and shrink or grow with it. With
    // a parent at scale 0.85, a child at (75, 75) has its centre 63.75 pixels right of and above
    // that corner, and its own scale is multiplied by 0.85. A parent's rotation is not passed on,
    // because Placed does not carry it.
    if (parent) {
      sx = parent->x0 + x * parent->scale;
      sy = parent->y0 + y * parent->scale;
      sc = scale * parent->scale;
    }
    // Painted at the catalogue size first; scaling happens only in drawImage.
    Canvas img(s->width, s->height);
    // A picture that paintImage does not handle still appears, through the fallback painter, so
    // the layout can be judged without it.
    if (!paintImage(name, img)) paintFallback(name, img);
    // The default white tint changes nothing, so the loop over all pixels is skipped for it.
    if (tint.r < 1 || tint.g < 1 || tint.b < 1) {
      for (int yy = 0; yy < img.height(); ++yy)
        for (int xx = 0; xx < img.width(); ++xx) {
          float* q = img.at(xx, yy);
          // Only the three colour channels are multiplied; the fourth channel and tint.a play no
          // part, so a tint cannot fade a picture.
          q[0] *= tint.r; q[1] *= tint.g; q[2] *= tint.b;
        }
    }
    // The canvas counts y from the top: a design y of 600 becomes 40.
    c_.drawImage(img, sx, 640.f - sy, sc, sc, 1.f, rot);
    // Steps from the centre back to the corner by half the scaled size: a picture 200 wide at
    // scale 0.5 centred on x 300 gets x0 = 250. This is the corner of the unrotated picture, also
    // when rot is set.
    p.x0 = sx - s->width * 0.5f * sc;
    p.y0 = sy - s->height * 0.5f * sc;
    p.scale = sc;
    p.ok = true;
    return p;
  }
  void label(const std::string& text, float x, float y, float size, const Placed* parent = nullptr,
             Col col = Col{1, 1, 1, 1}) {
    // The same mapping as in put, with the text size following the parent's scale as well. Nothing
    // is returned, so a label cannot be a parent.
    float sx = x, sy = y;
    if (parent) {
      sx = parent->x0 + x * parent->scale;
      sy = parent->y0 + y * parent->scale;
      size *= parent->scale;
    }
    c_.text(text, sx, 640.f - sy, 1000, size, solid(col), Col{0.5f, 0, 0, 1}, 1);
  }
  // Gives the screen builders access for the dark layers and writePreviews access for the finished
  // pixels.
  Canvas& canvas() { return c_; }

 private:
  Canvas c_;
};

// The play screen, also used as the backdrop of the big win, level up, help, booster and free spin
// mocks, so a change here shows in all of them.
void playScreen(Screen& s) {
  s.put("Spin_BackGround.png", 568, 320);
  s.put("MainPenal.png", 568, 605);
  s.put("PlayBackBtn.png", 66, 600);
  for (float x : {135.f, 445.f, 775.f, 1045.f}) s.put("MainPenalSingleLine.png", x, 600);
  Placed bar = s.put("Progress_BackSprite.png", 305, 600);
  // From here on a picture with a parent uses coordinates inside that parent: (130, 23) counts
  // from the corner of the bar, not of the screen.
  s.put("Progress_UpSprite.png", 130, 23, 1, &bar);
  s.label("45%", 130, 23, 30, &bar);
  Placed star = s.put("Progress_Star_Animation_1.png", 3, 23, 1, &bar);
  // Nested two deep: the number sits in the star, which sits in the bar.
  s.label("7", 30, 30, 30, &star, Col{1, 0.1f, 0.1f, 1});
  Placed coins = s.put("DollerPenal.png", 620, 600);
  s.put("Doller_Animation_1.png", 5, 30, 1, &coins);
  s.label("125000", 124, 25, 30, &coins);
  s.put("PlayBoosterBtn_1.png", 910, 600);
  s.put("SettingBtn.png", 1095, 600);
  s.put("PlayDownPanle.png", 568, 50);
  Placed bet = s.put("BetpanleBack.png", 135, 50);
  s.put("BetpanleMinus.png", 23, 45, 1, &bet);
  s.put("BetpanlePlush.png", 190, 45, 1, &bet);
  s.label("500", 105, 30, 30, &bet);
  for (float x : {265.f, 375.f, 740.f, 848.f}) s.put("MainPenalSingleLine.png", x, 50);
  s.put("PlayInformationBtn.png", 320, 45);
  s.put("Play_Booster_Round.png", 425, 45);
  s.put("Spin_Round_Btn_3.png", 568, 65, 0.85f);  // z -1: behind the ring
  Placed spin = s.put("Spin_Round_Btn_1.png", 568, 65, 0.85f);
  s.put("Spin_Round_Btn_2.png", 75, 75, 1, &spin);
  s.put("PlayUseBoosterImages_2.png", 70, 15, 1, &spin);
  s.put("Play_Auto_Round.png", 690, 45);
  s.put("PlayMaxBetBtn.png", 795, 50);
  Placed win = s.put("Win_Prize_Penal.png", 1000, 50);
  s.label("2500", 135, 30, 30, &win);
  Placed back = s.put("CenterPanleBack.png", 568, 320);
  // Symbol numbers by column from the left, then by row from the bottom, since y grows upward. The
  // first column reads 12, 1, 7 from bottom to top.
  const int grid[5][3] = {{12, 1, 7}, {2, 1, 11}, {12, 2, 1}, {12, 7, 12}, {7, 2, 2}};
  // Margins that centre an 801 by 450 area in an 852 by 530 one: 25.5 at the left and 40 at the
  // bottom.
  const float left = (852 - 801) * 0.5f, bottom = (530 - 450) * 0.5f;
  for (int r = 0; r < 5; ++r)
    for (int row = 0; row < 3; ++row) {
      char n[64];
      std::snprintf(n, sizeof n, "PlayBoxImgaes_%d_1.png", grid[r][row]);
      // Column centres run 105.5, 265.5 and so on to 745.5; row centres are 122, 269 and 416, all
      // inside the back panel.
      s.put(n, left + 80 + 160 * r, bottom + 14 + 68 + 147 * row, 1, &back);
    }
  // The white line art gets its colour from the tint, red here and green below. Both lines come
  // after the symbols and before the upper frame, so they cross the symbols and the frame covers
  // them where they meet.
  s.put("WhiteLineAnim_4_0.png", 426, 265, 1, &back, Col{1, 0, 0, 1});
  s.put("WhiteLineAnim_1_3.png", 426, 265, 1, &back, Col{0.02f, 1, 0, 1});
  Placed frame = s.put("CenterPanleUp.png", 568, 320);
  // Heights from top to bottom in the frame's space. The steps are 45 within each group of three
  // but 56 and 55 between the groups, which is why they are listed and not computed.
  const float ys[9] = {455, 410, 365, 309, 264, 219, 164, 119, 74};
  // Both sides hold 1 to 9 once each, in the same order except that 8 and 9 change places.
  const int leftNums[9] = {4, 2, 8, 6, 1, 7, 9, 3, 5}, rightNums[9] = {4, 2, 9, 6, 1, 7, 8, 3, 5};
  for (int i = 0; i < 9; ++i) {
    Placed b1 = s.put("PlayNumberPanle.png", -43, ys[i], 1, &frame);
    s.label(std::to_string(leftNums[i]), 20, 20, 26, &b1);
    Placed b2 = s.put("PlayNumberPanle.png", 892, ys[i], 1, &frame);
    s.label(std::to_string(rightNums[i]), 20, 20, 26, &b2);
  }
  s.put("Double_Up_BtnAnimation_1.png", 1045, 145, 0.5f);
}

// The home screen, which is also the backdrop of the missions and free coins mocks.
void homeScreen(Screen& s) {
  s.put("SP_Bg.png", 568, 320);
  s.put("MainPenal.png", 568, 605);
  for (float x : {135.f, 445.f, 715.f, 1045.f}) s.put("MainPenalSingleLine.png", x, 600);
  Placed bar = s.put("Progress_BackSprite.png", 305, 600);
  s.put("Progress_UpSprite.png", 130, 23, 1, &bar);
  s.put("Progress_Star_Animation_1.png", 3, 23, 1, &bar);
  Placed gems = s.put("GemsPanle.png", 580, 600);
  s.put("Gems_Animation_1.png", 5, 30, 1, &gems);
  s.label("25", 102, 30, 30, &gems);
  Placed coins = s.put("DollerPenal.png", 890, 600);
  s.put("Doller_Animation_1.png", 5, 30, 1, &coins);
  s.label("125000", 124, 25, 30, &coins);
  s.put("SettingBtn.png", 1095, 600);
  s.put("Level_Round_Animation.png", 568, 370);
  // Both sums come out at the icon's own centre, (957, 95). The light is drawn before the icon so
  // that it lies behind it.
  s.put("FreeCoinIconBackLight.png", 957 - 74 + 74, 95 - 80 + 80, 1.2f);
  Placed icon = s.put("FreeCoinIcon.png", 957, 95);
  Placed plate = s.put("FreeCoinIconUppenal.png", 74, 80, 1, &icon);
  s.label("00:42:17", 77, 74, 22, &plate);
  // 370, the common centre height of the three panels; the parts on them are placed relative to
  // it.
  const float py = 50 + 320;
  s.put("RateUsPenal_1.png", 180, py, 0.7f);
  s.put("Back_Panle_Animation_1.png", 568, py);
  s.put("RateUsPenal_1.png", 956, py, 0.7f);
  s.put("Big_Spin_Back_Part.png", 180, py + 30, 0.3f);
  // Only the wheel is turned. The back part, highlight and arrow share its centre and scale but
  // stay upright, so they must be kept in step when one of them moves.
  s.put("BigSpin_Wheel.png", 180, py + 30, 0.3f, nullptr, Col{1, 1, 1, 1}, 11.25f);
  s.put("BigSpinHihlight.png", 180, py + 30, 0.3f);
  s.put("BigSpinArrow.png", 180, py + 30, 0.3f);
  s.put("LevelBtn_Animation_2_1.png", 568, py);
  s.put("RateUsThumb_1.png", 956, py);
  // The x values are 180, 568 and 956, the centres of the three panels above, and the height is
  // 270.
  for (int i = 1; i <= 3; ++i) s.put("Level_UP_Penal_" + std::to_string(i) + ".png", 180 + 388.f * (i - 1), py - 100);
  Placed board = s.put("Level_Spin_Back_panle.png", 568, 90);
  s.put("Spin_Next_Btn.png", 370, 115, 1, &board);
  s.put("Spin_Information_Btn.png", 66, 64, 1, &board);
  Placed pb = s.put("Spin_Progress_Back_Penal.png", 190, 117, 1, &board);
  s.put("Spin_Progress_Front_Panle.png", 110, 12, 1, &pb);
  Placed win = s.put("Level_Spin_Back1_panle.png", 200, 70, 1, &board);
  // The digits stand at x 30, 87 and 144 and y 35 in the window. The front panel follows them, so
  // it overlaps their edges.
  for (int i = 0; i < 3; ++i) s.put("Spin_Number_7.png", 87 - 87 + 30 + 57.f * i, 33 - 33 + 35, 1, &win);
  s.put("Level_Spin_Fornt_panle_1.png", 200, 70, 1, &board);
  s.put("Spin_Button_Animation_1.png", 352, 67, 1, &board);
  Placed mission = s.put("Mission_Btn_Animation_1.png", 170, 95);
  // The badge is turned, yet its label stays upright and is measured from the unturned corner.
  Placed badge = s.put("MissonCirle.png", 42, 71, 1, &mission, Col{1, 1, 1, 1}, 10);
  s.label("2", 19, 21, 24, &badge);
}

void bigWin(Screen& s) {
  playScreen(s);
  Canvas& c = s.canvas();
  // The distance function gives -1 everywhere, so the whole rectangle counts as inside and gets no
  // soft edge. Black at 200/255 leaves about 22 percent of the play screen showing. It must come
  // after the backdrop and before the popup, or it would darken the popup too.
  c.fillSD(0, 0, 1136, 640, [](float, float) { return -1.f; }, solid(Col{0, 0, 0, 200 / 255.f}));
  s.put("WinPopRoundAnimation.png", 575, 410);
  s.put("WinPopStarAnimation.png", 575, 410);
  s.put("WInPopText_0.png", 568, 300);
  s.put("WInPopText_2.png", 580, 480);
  Placed panel = s.put("WinPppTextPanle.png", 568, 160);
  s.put("CoinIcon.png", 265, 95, 0.6f, &panel);
  s.label("1250000", 475, 90, 70, &panel);
}

void luckyCard(Screen& s) {
  s.put("Spin_BackGround.png", 568, 320);
  s.put("BounusSereenPenal.png", 568, 335);
  s.put("Lucky_Card_text.png", 568, 550);
  s.put("SmallJokerImages.png", 900, 550);
  s.put("PlayJokerText.png", 280, 535);
  Placed total = s.put("LuckyCardTotalPanl.png", 568, 485);
  s.put("CoinIcon.png", 123, 27, 0.4f, &total);
  s.label("1500", 240, 24, 40, &total);
  // Numbers the cards from 0, row by row from the top left.
  int k = 0;
  for (float y : {395.f, 275.f, 155.f})
    for (float x : {315.f, 435.f, 555.f, 675.f, 795.f}) {
      // Since 5 and 9 share no factor, nine cards in a row get nine different kinds: 3, 8, 4, 0,
      // 5, 1, 6, 2, 7, and then the cycle repeats. The mix is the same on every run.
      int kind = (k * 5 + 3) % 9;
      // Kind 8 falls back to picture 0, so the second card uses CardPlay_0.
      Placed card = s.put("CardPlay_" + std::to_string(kind > 7 ? 0 : kind) + ".png", x, y);
      // Kinds 1 to 4 carry a number, black for 1 and 2 and red for 3 and 4. The first card has k 0
      // and kind 3, so it shows a red 1.
      if (kind >= 1 && kind <= 4) s.label(std::to_string(k % 10 + 1), 44, 57, 44, &card, kind <= 2 ? Col{0, 0, 0, 1} : Col{0.8f, 0, 0, 1});
      ++k;
    }
}


// Has no entry of its own in the table of writePreviews; it serves as the backdrop of dailyReward.
void dailyBonus(Screen& s) {
  s.put("Spin_BackGround.png", 568, 320);
  s.put("BigSpinLigthAnimation_1.png", 568, 320);
  s.put("BigSpinLigthAnimation_2.png", 568, 320);
  s.put("BigSpinLigthAnimation_3.png", 568, 320);
  s.put("Big_Spin_Back_Part.png", 568, 320);
  s.put("BigSpin_Wheel.png", 568, 320, 1, nullptr, Col{1, 1, 1, 1}, -11.25f);
  s.put("BigSpinHihlight.png", 568, 320);
  s.put("BigSpinArrow.png", 568, 320);
  s.put("BigSpin_Button.png", 568, 320);
  s.put("SettingBtn_0.png", 50, 592);
  s.put("BigSpinTitleAnimation_5.png", 568, 96);
}

// Written under the name dailybonus: the wheel screen, darkened, with the reward popup on top.
void dailyReward(Screen& s) {
  dailyBonus(s);
  s.canvas().fillSD(0, 0, 1136, 640, [](float, float) { return -1.f; }, solid(Col{0, 0, 0, 200 / 255.f}));
  s.put("BigSpinLigthAnimation_1.png", 568, 320);
  s.put("Daily_Bonus_Popup.png", 568, 320);
  s.put("DailyBonusAnimation_1.png", 557, 523);
  Placed cal = s.put("CalenderBtn.png", 220, 360);
  s.label("22", 20, 20, 15, &cal, Col{0.9f, 0, 0, 1});
  Placed st = s.put("StarBtn.png", 220, 280);
  s.label("07", 24, 26, 15, &st, Col{0.9f, 0, 0, 1});
  s.label("Today Win Bouns", 390, 360, 36);
  s.label("Level Bouns", 350, 280, 36);
  s.label("Total Bouns :", 355, 205, 36, nullptr, Col{1, 0.74f, 0.24f, 1});
  for (float y : {360.f, 280.f, 205.f}) s.put("CoinIcon.png", 815, y, 0.3f);
  s.label("80000", 900, 360, 34, nullptr, Col{1, 0.74f, 0.24f, 1});
  Placed claim = s.put("GreenButtonAnimation_1.png", 568, 95, 0.8f);
  s.put("ClaimButtonText1.png", 153, 45, 1.2f / 0.8f * 0.8f, &claim);
}

void settings(Screen& s) {
  s.put("SP_Bg.png", 568, 320);
  s.put("SettingPenalUp1.png", 568, 320);
  s.put("SettingPenalUp.png", 568, 590);
  Placed panel = s.put("SettingPenal.png", 568, 320);
  for (float y : {495.f, 415.f, 325.f}) {
    s.put("ButtonBackPart.png", 865, y, 1, &panel);
    // The exact float comparison holds because y comes from the same literal in the list. It shows
    // the middle switch off and the outer two on.
    s.put(y == 415.f ? "SettingBtnOff.png" : "SettingBtnOn.png", 865, y, 1, &panel);
  }
  s.put("SettingBtn_1.png", 568, 70, 1, &panel);
  s.put("SettingBtn_2.png", 1075, 590, 1, &panel);
  s.put("SettingBtn_3.png", 320, 210, 1, &panel);
  s.put("SettingBtn_4.png", 550, 210, 1, &panel);
  s.put("SettingBtn_5.png", 780, 210, 1, &panel);
}

void doubleUp(Screen& s) {
  s.put("DoublePenalBaground.png", 568, 320);
  Placed low = s.put("DoublePenalDownPenal.png", 568, 320);
  s.put("DoublePenalUpPenal.png", 568, 320);
  Placed total = s.put("DoubleTotalPenal_1.png", 930, 570);
  s.put("CoinIcon.png", 52, 35, 0.4f, &total);
  s.label("2500", 190, 30, 50, &total);
  Placed gems = s.put("DoubleGemsPenal_1.png", 250, 570);
  s.put("Gems_Animation_1.png", 48, 37, 0.7f, &gems);
  s.label("25", 145, 30, 50, &gems);
  // Two clusters of three buttons; the second is the first moved 840 to the right.
  const float bx[6] = {275, 210, 345, 1115, 1050, 1185}, by[6] = {330, 220, 220, 330, 220, 220};
  for (int k = 0; k < 6; ++k) s.put("DoubleCardSelectBtn_" + std::to_string(k + 1) + ".png", bx[k], by[k], 1, &low);
  s.label("x2  5000", 700, 315, 50, &low);
  s.label("x3  7500", 700, 195, 50, &low);
  s.put("Left_Card_Animation_1.png", 202, 395);
  const float sx[4] = {905, 865, 825, 785};
  // The cards step left by 40 from x 905 to 785, each covering part of the one before.
  for (int i = 0; i < 4; ++i) s.put("Card_Swip_Animation_" + std::to_string(i + 1) + "_20.png", sx[i], 415, 0.6f);
  s.put("Card_Swip_Animation_3_17.png", 410, 395);
  s.put("SettingBtn_0.png", 45, 570);
}

void levelUp(Screen& s) {
  playScreen(s);
  s.canvas().fillSD(0, 0, 1136, 640, [](float, float) { return -1.f; }, solid(Col{0, 0, 0, 200 / 255.f}));
  s.put("LevelUpPenalBackCircle.png", 568, 320);
  s.put("LevelUpPenalAnimation_1.png", 568, 320);
  s.put("LevelUpText_1.png", 568, 490);
  s.put("StarBackCircle.png", 568, 370);
  Placed star = s.put("LevelUpStarAnimation_1.png", 568, 370);
  s.label("8", 95, 80, 100, &star, Col{0.98f, 0.02f, 0.03f, 1});
  s.put("BonusCoinTextAnimation_1.png", 570, 280);
  // The children below shrink with the button: the text's scale of 1.6 becomes 0.96 on screen.
  Placed ok = s.put("GreenButtonAnimation_1.png", 570, 100, 0.6f);
  s.put("OkButtonText.png", 150, 40, 1.6f, &ok);
  s.put("CoinIcon.png", 500, 177, 0.4f);
  s.label("70K", 573, 174, 40, nullptr, Col{1, 0.92f, 0.29f, 1});
}

void help(Screen& s) {
  playScreen(s);
  s.canvas().fillSD(0, 0, 1136, 640, [](float, float) { return -1.f; }, solid(Col{0, 0, 0, 200 / 255.f}));
  s.put("Help_Popup_Animation_Penal_1.png", 568, 335);
  s.put("Popup_Close.png", 1010, 570);
  Placed back = s.put("HelpBackPenal1.png", 572, 327);
  s.put("HelpScreenAnimation_1_5.png", 432, 230, 1, &back);
  for (int i = 0; i < 5; ++i) s.put("Help_penal_Dot1.png", 500 + 30.f * i, 65);
  s.put("HelpBtnText_1.png", 571, 593);
}

// Darkens whatever is on the canvas at the time of the call, so it belongs between the backdrop
// and the popup.
void dim(Screen& s) {
  s.canvas().fillSD(0, 0, 1136, 640, [](float, float) { return -1.f; }, solid(Col{0, 0, 0, 200 / 255.f}));
}

void boosters(Screen& s) {
  playScreen(s);
  dim(s);
  s.put("Boost_Panle.png", 568, 335);
  const float xs[4] = {235, 445, 655, 865};
  for (int k = 0; k < 4; ++k) {
    Placed box = s.put("BoostBox_" + std::to_string(k + 1) + ".png", xs[k], 350);
    // Gives the counts 3, 2, 1, 3.
    s.label(std::to_string(3 - k % 3), 85, 75, 40, &box);
    // The second booster shows the cancel button and the others the use button, so both states can
    // be compared. The corner arrow below is placed at the same box.
    s.put(k == 1 ? "Booster_Cancle_Btn_Animation_1.png" : "Booster_Use_Btn_Animation_1.png", xs[k], 350);
  }
  s.put("CornerPanleWithArrow.png", 445, 350);
  s.put("BoostBox_Down_text.png", 562, 134);
  s.label("x3", 935, 135, 40);
  s.put("Popup_Close.png", 1010, 570);
}

void missions(Screen& s) {
  homeScreen(s);
  dim(s);
  s.put("Misson_Back_Panle.png", 568, 320);
  Placed list = s.put("MissonBackPenal.png", 570, 310);
  for (int r = 0; r < 2; ++r) {
    // The rows are centred at y 280 and 130 in the list.
    Placed row = s.put("Quest_Panle.png", 450, 300 - 150.f * r - 20, 1, &list);
    s.put("MissonLevelOff.png", 65, 65, 1, &row);
    s.put("MissonLevelOn.png", 65, 65, 0.8f, &row);
    s.label(r == 0 ? "Spin Master" : "High Roller", 340, 100, 34, &row, Col{1, 1, 0, 1});
    s.label("Spin the reels 100 times", 356, 67, 26, &row);
    s.label("Reward -", 240, 32, 30, &row);
    Placed plate = s.put("MissionRedBtnAnimation_1.png", 325 + 100, 33, 1, &row);
    s.put("RedBtnCoin.png", 20, 20, 1, &plate);
    s.label("5000", 150, 20, 28, &plate, Col{1, 1, 0, 1});
    // One row shows a claimable mission and the other a finished one.
    if (r == 0) {
      Placed btn = s.put("GreenButtonAnimation_1.png", 720, 65, 0.5f, &row);
      s.put("ClaimButtonText.png", 153, 45, 1.5f, &btn);
    } else {
      s.put("FinishedSprite.png", 720, 65, 1.2f, &row);
    }
  }
  s.put("Popup_Close.png", 1004, 556);
}

void freeCoins(Screen& s) {
  homeScreen(s);
  dim(s);
  s.put("FreeCoinPenal.png", 568, 320);
  Placed box = s.put("Icon_Round_Animation.png", 568, 390);
  (void)box;
  s.put("Coin_Box_Animation_1.png", 568, 390);
  Placed btn = s.put("GreenButtonAnimation_1.png", 568, 170);
  s.label("Watch Now", 150, 43, 34, &btn, Col{0, 0.37f, 0.09f, 1});
  s.label("Watch a reward ads to get Free 1K Coins!", 568, 250, 34);
  s.put("Popup_Close.png", 870, 526);
}

void splash(Screen& s) {
  s.put("SP_Bg.png", 568, 320);
  s.put("SP_Coin.png", 564, 503);
  s.put("SP_Star.png", 560, 435);
  s.put("SP_LightRoundAnimation.png", 566, 357);
  s.put("SP_Title_Animation_1.png", 567, 368);
  s.put("Loading_3.png", 570, 60);
  s.put("Progress_bar_back.png", 573, 130);
  s.put("Progress_bar_Front.png", 573, 130);
  s.label("64%", 567, 128, 35);
}

void award(Screen& s) {
  playScreen(s);
  dim(s);
  s.put("FreeSpinPopRoundAnimation.png", 568, 320);
  s.put("FreeSpinPopStarAnimation.png", 568, 320);
  s.put("FreeSpinBackRound.png", 568, 320);
  s.put("FreeSpinUpRound.png", 568, 320);
  s.put("FreeSpin10Animation_1.png", 573, 365);
  s.put("FreeSpinPopTitle.png", 568, 148);
}

}  // namespace

// Stops at the first file that cannot be written and returns false with the text writePng put in
// error; files already written stay. Unknown picture names do not make it fail, as put only prints
// them.
bool writePreviews(const std::string& prefix, std::string& error) {
  // The name becomes part of the file name and need not match the function: dailybonus is built by
  // dailyReward and freespins by award.
  struct Item {
    const char* name;
    void (*build)(Screen&);
  } items[] = {{"play", playScreen}, {"home", homeScreen}, {"bigwin", bigWin}, {"luckycard", luckyCard},
               {"dailybonus", dailyReward}, {"settings", settings}, {"doubleup", doubleUp}, {"levelup", levelUp},
               {"help", help}, {"boosters", boosters}, {"missions", missions}, {"freecoins", freeCoins},
               {"splash", splash}, {"freespins", award}};
  for (const Item& it : items) {
    // A fresh canvas for each item, so nothing carries over between the screens.
    Screen s;
    it.build(s);
    // The prefix out/pack with the item play gives out/pack_play.png.
    std::string path = prefix + "_" + it.name + ".png";
    if (!writePng(path, 1136, 640, s.canvas().toRGBA8(), error)) return false;
    std::printf("assetgen: wrote %s\n", path.c_str());
  }
  return true;
}

}  // namespace assetgen

// The rating and support links: how they are built from the settings, and what
// the bridge does when the device can or cannot open them.
#include <gtest/gtest.h>

#include "BridgeTestSupport.h"
#include "app/Store.h"
#include "bridge/CommanBridge.h"
#include "bridge/Links.h"
#include "engine/platform/Settings.h"
#include "engine/platform/UserDefault.h"

namespace {

using bridgetest::BridgeFixture;

// Fixes the exact text of the store, developer and mail links, then follows the bridge as it tries
// to open them. The link builders are called directly and must return an empty string for a host,
// name or mailbox they cannot use. The bridge tests go through the fixture's opener script, which
// writes down a link before it decides to refuse it, so links() shows the attempts in order,
// failed ones included. The store key "isReviewCancle" then tells whether a visit was counted.
const char kGamePage[] = "https://play.google.com/store/apps/details?id=org.marigold.reels";
const char kMail[] =
    "mailto:to=support@marigold-reels.example?cc=&subject=Marigold Reels Review &body=Write us your valuable "
    "review";
const char kDeveloperPage[] = "https://play.google.com/store/apps/developer?id=Marigold%20Studio";

TEST(Links, BuiltFromThePlacesInTheSettings) {
  const struct {
    const char* host;
    const char* game;
  } hosts[] = {
      {"https://play.google.com", kGamePage},
      {"https://play.google.com/", kGamePage},
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080/store/apps/details?id=org.marigold.reels"},
      {"https://store.example/path", ""},   // a path would move the page
      {"https://a.example?x=1", ""},        // so would a query
      {"https://user@a.example", ""},       // or a user
      {"https://a.example:", ""},
      {"https://a example", ""},
      {"ftp://a.example", ""},
      {"", ""},
  };
  // The first two rows expect the same page, so a slash at the end of the host must not be
  // doubled.
  for (const auto& h : hosts) EXPECT_EQ(GamePageLink(h.host), h.game) << h.host;

  EXPECT_EQ(DeveloperPageLink("https://play.google.com", "Marigold Studio"), kDeveloperPage);
  // Left as they are, & would begin another parameter and # would cut the name short, so A&B=C?#
  // has to arrive as A%26B%3DC%3F%23.
  EXPECT_EQ(DeveloperPageLink("https://play.google.com", "A&B=C?#"),
            "https://play.google.com/store/apps/developer?id=A%26B%3DC%3F%23");
  EXPECT_EQ(DeveloperPageLink("https://play.google.com", ""), "");
  EXPECT_EQ(DeveloperPageLink("nope", "Marigold Studio"), "");

  // The mailbox is placed inside a mailto link, so characters that could add a header or a
  // recipient make it unusable. The last row is 251 letters plus the 4 of "@b.c", 255 characters
  // in all.
  const struct {
    std::string mailbox;
    bool usable;
  } boxes[] = {
      {"support@marigold-reels.example", true},
      {"first.last+games@mail.example", true},
      {"a@b?cc=all@x", false},        // a query of its own
      {"a@b&body=x", false},
      {"a b@c", false},
      {"a@b@c", false},
      {"@b", false},
      {"a@", false},
      {"", false},
      {"a\r\nBcc: x@y", false},
      {std::string(251, 'a') + "@b.c", false},  // longer than mail allows
  };
  for (const auto& b : boxes) {
    SCOPED_TRACE(b.mailbox);
    EXPECT_EQ(IsUsableMailbox(b.mailbox), b.usable);
    // The builder must agree with the check: the link is empty exactly when the mailbox is
    // unusable.
    EXPECT_EQ(SupportMailLink(b.mailbox).empty(), !b.usable);
  }
  EXPECT_EQ(SupportMailLink("support@marigold-reels.example"), kMail);
}

// giveRate and contactUs on devices that can open every link, no mail link,
// or nothing at all; "isReviewCancle" records a visit only when one opened.
TEST_F(BridgeFixture, RateAndContactRecordTheVisitOnlyWhenALinkOpened) {
  const struct {
    const char* label;
    std::vector<std::string> refused;
    void (*call)();
    std::vector<std::string> tried;
    int reviewAfter;
  } cases[] = {
      {"rate", {}, CommanBridge::giveRate, {kGamePage}, 1},
      {"rate, nothing opens", {"https", "mailto"}, CommanBridge::giveRate, {kGamePage}, 7},
      {"contact", {}, CommanBridge::contactUs, {kMail}, 1},
      {"contact, no mail application", {"mailto"}, CommanBridge::contactUs, {kMail, kGamePage}, 1},
      {"contact, nothing opens", {"https", "mailto"}, CommanBridge::contactUs, {kMail, kGamePage}, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Starting from 7 tells "not written" from "written as 1"; a 1 left by the row before would
    // hide a visit that was wrongly counted or not counted at all.
    store::setInt("isReviewCancle", 7);  // "as it was"
    refuse(c.refused);
    clearLinks();
    // With mailto refused, contactUs tries the mail link, falls back to the game page, and that
    // page opening counts as the visit: 7 becomes 1. With both refused the same two links are
    // tried and 7 stays.
    c.call();
    EXPECT_EQ(links(), c.tried);
    EXPECT_EQ(store::getInt("isReviewCancle"), c.reviewAfter);
  }
  // The visit is stored at once (flushed).
  store::setInt("isReviewCancle", 0);
  // The last row refused both schemes, and the opener would go on doing so.
  refuse({});
  CommanBridge::giveRate();
  // Drops what is held in memory, so the 1 read next comes from the store file.
  engine::UserDefault::reset();
  EXPECT_EQ(store::getInt("isReviewCancle"), 1);
}

TEST_F(BridgeFixture, AnUnusableMailboxGoesStraightToTheStorePage) {
  // The part after the question mark would add a recipient to the mail. No mailto link is tried,
  // and the game page is the only entry in links().
  engine::Settings::getInstance().loadString("support.mailbox = help@x.example?bcc=everyone@y\n", "test");
  CommanBridge::contactUs();
  EXPECT_EQ(links(), std::vector<std::string>{kGamePage});
  EXPECT_EQ(store::getInt("isReviewCancle"), 1);
  EXPECT_EQ(logs_.count("no support mail link"), 1) << logs_.all();
  EXPECT_EQ(logs_.count("bcc"), 0) << "the setting's value stays out of the log";
}

TEST_F(BridgeFixture, MoreAppsOpensTheStudiosPageOnlyOnline) {
  const struct {
    const char* label;
    bool missing, online;
    std::vector<std::string> links, calls;
  } cases[] = {
      {"online", false, true, {kDeveloperPage}, {"isConnected"}},
      {"offline", false, false, {}, {"isConnected", "showNetworkErrorMessage"}},
      {"host without isConnected", true, true, {}, {"isConnected", "showNetworkErrorMessage"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    clearLinks();
    host_->clear();
    // The flag is passed for each row, so a method hidden by one row is not left hidden for
    // another.
    host_->setMissing(host::Method::isConnected, c.missing);
    host_->setConnected(c.online);
    // In the last row the host is set online but cannot be asked, and that counts as offline: the
    // error message is shown and no page opens.
    CommanBridge::showMoreApps();
    EXPECT_EQ(links(), c.links);
    EXPECT_EQ(host_->callNames(), c.calls);
  }
  // No row resets the key, so one check after the loop covers them all.
  EXPECT_EQ(store::getInt("isReviewCancle"), 0) << "the studio's page is no review";
}

}  // namespace

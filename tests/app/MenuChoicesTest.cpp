// The simulated player's choices from a drawn frame: each case is what the screen showed
// (pictures and labels, where and whether a press reaches a button) and what the player does.

#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "app/MenuChoices.h"

namespace {

using Kind = ShownElement::Kind;
using Act = MenuChoice::Act;
using For = MenuChoice::For;

// Checks how DecideOnMenus picks the simulated player's next act from the elements one frame shows
// and from what the player keeps in a MenuMind. Pic and Text make single elements from a centre
// point, and Home, GameOver and Collection assemble them into whole screens. The table test pairs
// a screen with a mind and compares the screen recognised, the act, its purpose and, for a press,
// where it lands. Positions matter throughout, because numbers get their meaning from the pictures
// near them.
ShownElement Pic(std::string sprite, float x, float y, bool pressable = true, float w = 100.0f, float h = 100.0f) {
  return {Kind::Picture, std::move(sprite), {x - w * 0.5f, y - h * 0.5f, w, h}, pressable};
}
// The box is stored by its top left corner: a label centred at (860, 100) with the default size
// starts at (780, 70). A label does not take a press unless asked to, the reverse of a picture.
ShownElement Text(std::string text, float x, float y, bool pressable = false, float w = 160.0f, float h = 60.0f) {
  return {Kind::Label, std::move(text), {x - w * 0.5f, y - h * 0.5f, w, h}, pressable};
}

// The first list is taken by value, so adding to it leaves a shared screen such as kReviveOffer
// unchanged.
std::vector<ShownElement> With(std::vector<ShownElement> a, const std::vector<ShownElement>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The home screen with `coins` shown at the top right.
std::vector<ShownElement> Home(int coins, bool giftDue) {
  // The number of coins stands at the same height as the coin picture, to its left. That shared
  // line is what tells it from other digits on the screen.
  std::vector<ShownElement> s = {Pic("icon_play", 540, 1500), Pic("icon_collection", 120, 120),
                                 Pic("icon_coin", 1000, 100, true, 80, 80), Text(std::to_string(coins), 860, 100, true),
                                 Pic("icon_gift", 500, 1700, giftDue)};
  // The label is centred at 560 and the picture at 500, so the expected x of a gift press shows
  // that the label was chosen. The timer's digits must not be read as coins.
  s.push_back(giftDue ? Text("Grap\nGift", 560, 1700, true) : Text("Wait for\n1:59:55", 560, 1700));
  return s;
}

// The game-over screen of `title`, the gift button on it when it is due.
std::vector<ShownElement> GameOver(const std::string& title, bool giftDue) {
  // The stage number is 160 high, taller than the title's 140, so a search for the title by height
  // alone would find "12".
  std::vector<ShownElement> s = {Text(title, 540, 500, false, 900, 140), Text("BEST STAGE", 540, 650, false, 700, 70),
                                 Text("12", 540, 760, false, 700, 160), Pic("icon_restart", 540, 1300),
                                 Pic("icon_home", 200, 1500)};
  // Unlike at home, nothing at all stands for the gift here when it is not due.
  if (giftDue) s.push_back(Text("Grap\nGift", 540, 1500, true));
  return s;
}

// The collection with `coins`: the chef's knife owned, then tiles at 100, 150 and 2000; the
// knife in view (name, price, BUY) is the one of `viewed` (0: the owned one, no price).
std::vector<ShownElement> Collection(int coins, int viewed) {
  // "+100" is a decoy: it has the same x as the coins but belongs to the video picture one line
  // below.
  std::vector<ShownElement> s = {Pic("icon_back", 120, 120),  Text("KNIVES", 540, 120),
                                 Pic("icon_coin", 1000, 100, false, 80, 80), Text(std::to_string(coins), 860, 100),
                                 Pic("icon_video", 800, 230), Text("+100", 860, 230, true)};
  // A knife with a price brings a second coin picture, so the price at (520, 400) and the player's
  // coins at (860, 100) must be told apart by their lines. The owned knife offers "Select" and has
  // no price.
  if (viewed > 0) {
    s.push_back(Pic("icon_coin", 420, 400, false, 70, 70));
    s.push_back(Text(std::to_string(viewed), 520, 400));
    s.push_back(Text("BUY", 800, 400, true, 320, 100));
  } else {
    s.push_back(Text("Select", 800, 400, true, 320, 100));
  }
  const struct {
    float x;
    const char* label;
  } tiles[] = {{150, "Unlocked"}, {380, "100"}, {610, "150"}, {840, "2000"}};
  for (const auto& t : tiles) {
    // The first tile keeps the selected picture whatever knife is in view. The picture and its
    // label share an x, so a press expected at 380 means the tile priced 100.
    s.push_back(Pic(t.x == 150 ? "collection_tile_selected" : "collection_tile", t.x, 1100, true, 200, 266));
    s.push_back(Text(t.label, t.x, 1200, true, 150, 46));
  }
  return s;
}

// There are three ways to press here: the cases expect REVIVE at 560 to accept and NO THANKS at
// 540 to decline, not the close picture at 970.
const std::vector<ShownElement> kReviveOffer = {
    Text("CONTINUE?", 540, 400), Text("5", 540, 700), Pic("icon_video", 400, 1200), Text("REVIVE", 560, 1200, true),
    Text("NO THANKS", 540, 1400, true), Pic("icon_close", 970, 110)};

TEST(MenuChoices, WhatThePlayerDoesOnEachScreen) {
  MenuMind fresh;
  MenuMind declines;
  declines.watchRevive = false;
  MenuMind over;
  over.sessionOver = true;
  // The price is known and above the 40 coins shown in the home cases, so a visit to the
  // collection has no reason to come before leaving.
  over.cheapestLocked = 100;
  MenuMind quits;
  quits.quit = true;
  MenuMind knowsPrices;
  // Tried with 140 and with exactly 150 coins: the price itself is enough, one need not have more.
  knowsPrices.cheapestLocked = 150;
  MenuMind ownsAll;
  // INT_MAX stands for no locked knife left: 9000 coins do not reach it, so the player goes on to
  // play.
  ownsAll.cheapestLocked = INT_MAX;

  // The order of preference shows in pairs of cases: an ad wins over the offer beneath it, a due
  // gift comes before leaving or restarting, and quitting comes before the gift. The collection
  // cases use a fresh mind, so the cheapest price there is learnt from the tiles in the same
  // frame.
  const struct {
    const char* why;
    std::vector<ShownElement> screen;
    MenuMind mind;
    MenuScreen shown;
    Act act;
    For purpose;
    // Compared only when a press is expected; the zeros of the other cases are fillers.
    float x;
  } cases[] = {
      {"the offer, watching", kReviveOffer, fresh, MenuScreen::ReviveOffer, Act::Press, For::Revive, 560},
      {"the offer, declining", kReviveOffer, declines, MenuScreen::ReviveOffer, Act::Press, For::Decline, 540},
      {"the video counts down", {Text("HOUSE AD", 200, 90), Text("REWARD IN 3", 540, 1700), Pic("icon_close", 970, 110)},
       fresh, MenuScreen::Video, Act::Wait, For::Other, 0},
      {"the reward is earned", {Text("HOUSE AD", 200, 90), Text("REWARD EARNED", 540, 1700), Pic("icon_close", 970, 110)},
       fresh, MenuScreen::Video, Act::Press, For::Other, 970},
      {"an ad over the offer wins", With(kReviveOffer, {Text("HOUSE AD", 200, 90)}), fresh, MenuScreen::Video, Act::Press,
       For::Other, 970},
      {"the gift due at home", Home(40, true), fresh, MenuScreen::Home, Act::Press, For::Gift, 560},
      {"never looked at the knives", Home(40, false), fresh, MenuScreen::Home, Act::Press, For::Collection, 120},
      {"coins short of the cheapest", Home(140, false), knowsPrices, MenuScreen::Home, Act::Press, For::Play, 540},
      {"coins for the cheapest", Home(150, false), knowsPrices, MenuScreen::Home, Act::Press, For::Collection, 120},
      {"every knife owned", Home(9000, false), ownsAll, MenuScreen::Home, Act::Press, For::Play, 540},
      {"the session is over", Home(40, false), over, MenuScreen::Home, Act::Leave, For::Other, 0},
      {"the gift before leaving", Home(40, true), over, MenuScreen::Home, Act::Press, For::Gift, 560},
      {"a loss, playing on", GameOver("Stage 7", false), fresh, MenuScreen::GameOver, Act::Press, For::Restart, 540},
      {"a loss, the gift on it", GameOver("Stage 7", true), fresh, MenuScreen::GameOver, Act::Press, For::Gift, 540},
      {"a loss at the session's end", GameOver("Stage 7", false), over, MenuScreen::GameOver, Act::Press, For::Home, 200},
      {"a loss too many", GameOver("BOSS FIGHT", true), quits, MenuScreen::GameOver, Act::Quit, For::Other, 0},
      {"enough for the cheapest: its tile", Collection(120, 0), fresh, MenuScreen::Collection, Act::Press, For::Tile, 380},
      {"the cheapest in view: buy it", Collection(120, 100), fresh, MenuScreen::Collection, Act::Press, For::Buy, 800},
      {"a dearer one in view: the cheapest's tile", Collection(2500, 2000), fresh, MenuScreen::Collection, Act::Press,
       For::Tile, 380},
      {"not enough for any: back", Collection(90, 0), fresh, MenuScreen::Collection, Act::Press, For::Back, 120},
      {"a pop-up: its close", {Text("NOT ENOUGH COINS", 540, 700), Pic("icon_close", 540, 1200), Text("KNIVES", 540, 120)},
       fresh, MenuScreen::PopUp, Act::Press, For::Other, 540},
      {"play: nothing to do", {Text("Stage 4", 540, 170), Pic("icon_pause", 110, 125)}, fresh, MenuScreen::None, Act::Wait,
       For::Other, 0},
  };
  for (const auto& c : cases) {
    const MenuChoice choice = DecideOnMenus(c.screen, c.mind);
    EXPECT_EQ(choice.screen, c.shown) << c.why;
    EXPECT_EQ(choice.act, c.act) << c.why;
    EXPECT_EQ(choice.purpose, c.purpose) << c.why;
    if (c.act == Act::Press) {
      EXPECT_FLOAT_EQ(choice.at.x, c.x) << c.why;
    }
  }
}

TEST(MenuChoices, EveryKnifeInSightOwnedScrollsOnAFewTimesThenGoesBack) {
  std::vector<ShownElement> owned = Collection(5000, 0);
  // The tile labels have their top edge at 1200 - 23 = 1177, and the other labels lie above 1000,
  // so this rewrites the three prices and leaves the coins alone.
  for (ShownElement& e : owned)
    if (e.kind == Kind::Label && e.box.y > 1000.0f) e.what = "Unlocked";
  MenuMind mind;
  EXPECT_EQ(DecideOnMenus(owned, mind).act, Act::ScrollDown);
  // The same value that a mind carries when all knives are owned, so the result can be remembered
  // as it is.
  EXPECT_EQ(DecideOnMenus(owned, mind).cheapestLocked, INT_MAX);
  // The test sets the count itself. It pins scrolling at the default count and going back at 4,
  // but not where between them the player gives up.
  mind.scrolls = 4;
  EXPECT_EQ(DecideOnMenus(owned, mind).purpose, For::Back);
}

TEST(MenuChoices, TheScreenTellsTheCoinsThePricesAndTheTitle) {
  // Three numbers from three places: 120 beside the upper coin, 100 as the price of the knife in
  // view, and 100 again as the lowest label among the tiles.
  const MenuChoice shop = DecideOnMenus(Collection(120, 100), MenuMind{});
  EXPECT_EQ(shop.coins, 120);
  EXPECT_EQ(shop.cheapestLocked, 100);
  EXPECT_EQ(shop.price, 100);
  const MenuChoice home = DecideOnMenus(Home(1234, false), MenuMind{});
  EXPECT_EQ(home.coins, 1234) << "the number on the coin's line, not the gift's timer";
  const MenuChoice over = DecideOnMenus(GameOver("Stage 7", false), MenuMind{});
  EXPECT_EQ(over.title, "Stage 7") << "the biggest label that is not a number";
  // Commas between the digits are skipped. Text without a number, the empty one included, gives
  // -1, which keeps 0 free for a real amount.
  EXPECT_EQ(ShownNumber("1,250"), 1250);
  EXPECT_EQ(ShownNumber("Unlocked"), -1);
  EXPECT_EQ(ShownNumber(""), -1);
}

}  // namespace

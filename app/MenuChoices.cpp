/*
 * Copies the texts and sprite names the canvases show into a flat list, then picks one action by
 * matching that list against known words and pictures. ReadScreen builds the list and
 * DecideOnMenus tests it screen by screen, the first match winning; the knife list has its own
 * routine. Nothing is remembered here between calls: the caller passes its memory in as a
 * read-only MenuMind, and has to count the scrolls and carry the cheapest price forward itself.
 * The finders return pointers into the caller's list, so that list must outlive the decision.
 */
#include "app/MenuChoices.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/Canvas.h"
#include "platform/gui/Image.h"
#include "platform/gui/Text.h"
#include "platform/render/Sprite.h"

namespace {

// Fainter than this a person does not read it (a pop-up fading in or out).
constexpr float kReadableAlpha = 0.5f;

// The text must match exactly, and the first match in list order wins. Titles are looked up
// without `pressable`, since they need not sit on a button; labels about to be pressed are looked
// up with it.
const ShownElement* FindLabel(std::span<const ShownElement> screen, std::string_view text, bool pressable = false) {
  for (const ShownElement& e : screen)
    if (e.kind == ShownElement::Kind::Label && e.what == text && (!pressable || e.pressable)) return &e;
  return nullptr;
}

const ShownElement* FindPressablePicture(std::span<const ShownElement> screen, std::string_view sprite) {
  for (const ShownElement& e : screen)
    if (e.kind == ShownElement::Kind::Picture && e.pressable && e.what == sprite) return &e;
  return nullptr;
}

bool Inside(const engine::RectF& outer, engine::Vec2 p) { return outer.Contains(p); }

// The coins the screen shows: the number beside the highest coin picture, on its line.
int ShownCoins(std::span<const ShownElement> screen) {
  // On a screen with several coin pictures the smallest y wins, as y grows downwards.
  const ShownElement* icon = nullptr;
  for (const ShownElement& e : screen)
    if (e.kind == ShownElement::Kind::Picture && e.what == "icon_coin" && (!icon || e.box.y < icon->box.y)) icon = &e;
  if (!icon) return -1;
  const float line = icon->Middle().y;
  // Stays -1 when no number is near the picture's line. The distance allowed is one picture
  // height: with a middle at y 50 and a height of 40, labels centred from 10 to 90 count, and the
  // nearest sideways wins.
  int best = -1;
  float nearest = 1e9f;
  for (const ShownElement& e : screen) {
    if (e.kind != ShownElement::Kind::Label) continue;
    if (std::fabs(e.Middle().y - line) > icon->box.h) continue;
    const int value = ShownNumber(e.what);
    if (value < 0) continue;
    const float d = std::fabs(e.Middle().x - icon->Middle().x);
    if (d < nearest) {
      nearest = d;
      best = value;
    }
  }
  return best;
}

// Price, coins and title keep their defaults, so callers fill them in after this returns.
MenuChoice Press(MenuScreen screen, const ShownElement& e, MenuChoice::For purpose) {
  MenuChoice c;
  c.act = MenuChoice::Act::Press;
  c.screen = screen;
  c.at = e.Middle();
  c.purpose = purpose;
  return c;
}

MenuChoice OnCollection(std::span<const ShownElement> screen, const MenuMind& mind) {
  // When no coins can be read this is -1, which no price is within, so nothing is bought.
  const int coins = ShownCoins(screen);
  struct Tile {
    const ShownElement* tile;
    int price;  // -1: owned
  };
  std::vector<Tile> tiles;
  for (const ShownElement& e : screen) {
    const bool plain = e.what == "collection_tile", selected = e.what == "collection_tile_selected";
    if (e.kind != ShownElement::Kind::Picture || !e.pressable || !(plain || selected)) continue;
    // A tile without a number inside its box keeps -1 and counts as owned; with several numbers,
    // the last in list order is taken.
    int price = -1;
    for (const ShownElement& l : screen)
      if (l.kind == ShownElement::Kind::Label && Inside(e.box, l.Middle()) && ShownNumber(l.what) >= 0)
        price = ShownNumber(l.what);
    tiles.push_back({&e, price});
  }
  int cheapest = INT_MAX;
  for (const Tile& t : tiles)
    if (t.price >= 0) cheapest = std::min(cheapest, t.price);

  // The knife in view (its name, price and "BUY" above the tiles) and the one wanted.
  const Tile* want = nullptr;
  // Points into `tiles`, which must not grow from here on.
  for (const Tile& t : tiles)
    if (t.price >= 0 && t.price <= coins && (!want || t.price < want->price)) want = &t;
  const ShownElement* buy = FindLabel(screen, "BUY", true);
  // The price on the line of "BUY", within that label's height. Numbers inside a tile are passed
  // over, because a tile's own price can lie at the same height.
  int inView = -1;
  if (buy) {
    for (const ShownElement& l : screen) {
      if (l.kind != ShownElement::Kind::Label || std::fabs(l.Middle().y - buy->Middle().y) > buy->box.h) continue;
      if (std::any_of(tiles.begin(), tiles.end(), [&](const Tile& t) { return Inside(t.tile->box, l.Middle()); }))
        continue;
      if (ShownNumber(l.what) >= 0) inView = ShownNumber(l.what);
    }
  }
  MenuChoice choice;
  // Buying takes two decisions. With 300 coins and tiles at 250 and 400, the 250 is wanted; while
  // 400 stands beside "BUY" its tile is pressed, and once 250 stands there "BUY" is.
  if (want && buy && inView == want->price) {
    choice = Press(MenuScreen::Collection, *buy, MenuChoice::For::Buy);
    choice.price = inView;
  } else if (want) {
    choice = Press(MenuScreen::Collection, *want->tile, MenuChoice::For::Tile);
    choice.price = want->price;
  } else if (cheapest == INT_MAX && !tiles.empty() && mind.scrolls < 4) {
    // Every knife in sight is owned: the dearer ones lie further down the list.
    choice.act = MenuChoice::Act::ScrollDown;
    choice.at = tiles.back().tile->Middle();
  } else if (const ShownElement* back = FindPressablePicture(screen, "icon_back")) {
    choice = Press(MenuScreen::Collection, *back, MenuChoice::For::Back);
  }
  // Set last because Press replaces the whole choice, and because the scrolling and waiting
  // outcomes never go through Press.
  choice.screen = MenuScreen::Collection;
  choice.coins = coins;
  choice.cheapestLocked = cheapest;
  return choice;
}

}  // namespace

// Commas are skipped and any other non-digit gives -1, so "Stage 7" is no number. "1,250" grows as
// 1, 12, 125, 1250.
int ShownNumber(const std::string& text) {
  if (text.empty()) return -1;
  long value = 0;
  for (char c : text) {
    if (c == ',') continue;
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
    if (value > INT_MAX) return -1;
  }
  return static_cast<int>(value);
}

std::vector<ShownElement> ReadScreen() {
  std::vector<ShownElement> out;
  // One layout for every question about what a press would land on.
  engine::Canvas::LayOutActive();
  engine::Canvas::ForEachShown([&](const engine::Canvas::Shown& shown) {
    if (shown.alpha < kReadableAlpha) return;
    ShownElement e;
    if (const auto* text = dynamic_cast<const engine::Text*>(shown.graphic)) {
      if (text->text().empty()) return;
      e.kind = ShownElement::Kind::Label;
      e.what = text->text();
    } else if (const auto* image = dynamic_cast<const engine::Image*>(shown.graphic)) {
      // Without a sprite there is no name to match on.
      if (!image->sprite) return;
      e.kind = ShownElement::Kind::Picture;
      e.what = image->sprite->name;
    } else {
      return;
    }
    e.box = shown.screen;
    // Tells only that some button takes a press at this point, not which one. A label lying on a
    // button therefore counts as pressable too.
    e.pressable = engine::Canvas::ButtonAtAsLaidOut(e.Middle()) != nullptr;
    out.push_back(std::move(e));
  });
  return out;
}

// The order of the tests matters: an offer or pop-up is answered before the restart and play
// pictures are looked for, as those may still be in the list beneath it.
MenuChoice DecideOnMenus(std::span<const ShownElement> screen, const MenuMind& mind) {
  MenuChoice wait;
  // A video or an ad covers everything: sit it out, then close it.
  if (FindLabel(screen, "HOUSE AD")) {
    wait.screen = MenuScreen::Video;
    for (const ShownElement& e : screen)
      if (e.kind == ShownElement::Kind::Label && e.what.starts_with("REWARD IN")) return wait;
    if (const ShownElement* close = FindPressablePicture(screen, "icon_close"))
      return Press(MenuScreen::Video, *close, MenuChoice::For::Other);
    return wait;
  }
  if (FindLabel(screen, "CONTINUE?")) {
    wait.screen = MenuScreen::ReviveOffer;
    const ShownElement* answer =
        mind.watchRevive ? FindLabel(screen, "REVIVE", true) : FindLabel(screen, "NO THANKS", true);
    if (!answer) return wait;
    return Press(MenuScreen::ReviveOffer, *answer, mind.watchRevive ? MenuChoice::For::Revive : MenuChoice::For::Decline);
  }
  for (const char* title : {"NOT ENOUGH COINS", "FREE COINS", "NO INTERNET"}) {
    if (!FindLabel(screen, title)) continue;
    wait.screen = MenuScreen::PopUp;
    if (const ShownElement* close = FindPressablePicture(screen, "icon_close"))
      return Press(MenuScreen::PopUp, *close, MenuChoice::For::Other);
    return wait;
  }
  if (FindLabel(screen, "KNIVES")) return OnCollection(screen, mind);

  // Matched with its line break, and only while it can be pressed; both the game-over and home
  // screens put it ahead of playing on.
  const ShownElement* gift = FindLabel(screen, "Grap\nGift", true);
  if (const ShownElement* restart = FindPressablePicture(screen, "icon_restart")) {
    MenuChoice c;
    // Quitting goes before the gift. A finished session goes home only if that picture can be
    // pressed, and otherwise restarts.
    if (mind.quit) {
      c.act = MenuChoice::Act::Quit;
    } else if (gift) {
      c = Press(MenuScreen::GameOver, *gift, MenuChoice::For::Gift);
    } else if (const ShownElement* home = FindPressablePicture(screen, "icon_home"); home && mind.sessionOver) {
      c = Press(MenuScreen::GameOver, *home, MenuChoice::For::Home);
    } else {
      c = Press(MenuScreen::GameOver, *restart, MenuChoice::For::Restart);
    }
    c.screen = MenuScreen::GameOver;
    // The title: the biggest label on the screen.
    float tallest = 0.0f;
    // Numbers are left out so that a large score is not taken for the title; of equally tall
    // labels the first is kept.
    for (const ShownElement& e : screen) {
      if (e.kind == ShownElement::Kind::Label && e.box.h > tallest && ShownNumber(e.what) < 0) {
        tallest = e.box.h;
        c.title = e.what;
      }
    }
    return c;
  }
  if (const ShownElement* play = FindPressablePicture(screen, "icon_play")) {
    MenuChoice c;
    const int coins = ShownCoins(screen);
    // Opened on any readable coin count when no price is known yet (-1), and not at all when
    // everything was owned (INT_MAX). With 250 remembered, 240 coins go on to play and 250 open
    // it.
    const ShownElement* collection = FindPressablePicture(screen, "icon_collection");
    if (gift) {
      c = Press(MenuScreen::Home, *gift, MenuChoice::For::Gift);
    } else if (collection && mind.cheapestLocked != INT_MAX && coins >= 0 &&
               (mind.cheapestLocked < 0 || coins >= mind.cheapestLocked)) {
      c = Press(MenuScreen::Home, *collection, MenuChoice::For::Collection);
    } else if (mind.sessionOver) {
      c.act = MenuChoice::Act::Leave;
    } else {
      c = Press(MenuScreen::Home, *play, MenuChoice::For::Play);
    }
    c.screen = MenuScreen::Home;
    c.coins = coins;
    return c;
  }
  // No known screen, or its restart or play picture cannot be pressed yet: wait, with the screen
  // left as None.
  return wait;
}

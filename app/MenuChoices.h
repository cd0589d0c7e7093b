#pragma once
// What a simulated player does outside the throws, decided from what the screen shows: the
// pictures and labels the UI drew in the last frame, where they were and whether a press there
// would reach a button. Nothing here asks the game's objects or their names; a person going by
// the screen would make the same choices.
//
// The screens it knows, by what is on them:
// - a video or an ad ("HOUSE AD"): wait while "REWARD IN ..." counts, then press the close;
// - the revive offer ("CONTINUE?"): "REVIVE" or "NO THANKS", as the player wishes;
// - a pop-up of the collection or the home screen (its title): press its close;
// - the knife collection ("KNIVES"): buy the cheapest locked knife the coins shown pay for
//   (press its tile, then "BUY"), scroll on when every tile in sight is owned, else go back;
// - the game-over screen (the restart picture): take the gift when it is offered, then play
//   again, go home when the session is over, or quit for good;
// - the home screen (the play picture): take the gift, open the collection when the coins
//   shown reach the cheapest price last seen there, then play or leave for a break.

#include <climits>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/render/RenderDevice.h"

// One picture or label of the UI as drawn.
struct ShownElement {
  enum class Kind { Picture, Label };
  Kind kind = Kind::Picture;
  std::string what;  // the picture's sprite name, or the label's text
  engine::RectF box;  // output pixels, origin top left
  bool pressable = false;  // a press at its middle reaches a button

  engine::Vec2 Middle() const { return {box.x + box.w * 0.5f, box.y + box.h * 0.5f}; }
};

// The UI of the last drawn frame (every enabled canvas), leaving out what is nearly invisible.
std::vector<ShownElement> ReadScreen();

enum class MenuScreen { None, Video, ReviveOffer, PopUp, Collection, GameOver, Home };

// What the player remembers and wants, kept by its caller between frames.
struct MenuMind {
  bool watchRevive = true;  // the answer to the offer on screen
  bool sessionOver = false;  // time to leave at the next chance
  bool quit = false;         // gave up: done with the game
  int cheapestLocked = -1;   // the cheapest price last seen in the collection (-1: never looked; INT_MAX: all owned)
  int scrolls = 0;           // times the collection was scrolled on during this visit
};

struct MenuChoice {
  enum class Act {
    Wait,        // nothing to do on this screen (or not yet)
    Press,       // press at `at`
    ScrollDown,  // turn the wheel down over `at`
    Leave,       // the session is over: away for a break
    Quit,        // done with the game for good
  };
  Act act = Act::Wait;
  MenuScreen screen = MenuScreen::None;
  engine::Vec2 at{};
  enum class For { Other, Revive, Decline, Gift, Tile, Buy, Back, Collection, Play, Restart, Home };
  For purpose = For::Other;
  int price = 0;           // For::Tile and For::Buy: the price the player read
  int coins = -1;          // the coins the screen showed (-1: none read)
  int cheapestLocked = -1;  // Collection: the cheapest price in sight (INT_MAX: every tile in sight owned)
  std::string title;       // GameOver: the stage title shown ("Stage 7", "BOSS FIGHT")
};

MenuChoice DecideOnMenus(std::span<const ShownElement> screen, const MenuMind& mind);

// The number a label shows ("1,250" or "250"), or -1 when it is not a whole number.
int ShownNumber(const std::string& text);

#pragma once
// One knife of the collection: its name, price and free flag, and whether it is bought. The
// collection's list holds one inactive entry per knife; the collection screen shows a copy of
// each in its grid, and a press on a copy makes it the screen's current entry. The entry's
// first child carries the knife's picture, tinted white when the knife is usable and black (a
// silhouette) while it is locked; a text shows the price beside a coin icon, or "Unlocked".

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class CharacterHandler;

class CharacterInfo : public engine::Component {
 public:
  // --- scene settings ---
  std::string characterName;  // upper-cased when a grid copy is created
  int characterPrice = 0;
  bool isFree = false;
  engine::Handle<engine::Text> txt;               // the price, or "Unlocked"
  engine::Handle<engine::GameObject> appleimage;  // the coin icon beside the price

  // The entry's place in the list: set on the list's records when the list is built and written
  // into each grid copy when the grid is built.
  int characterSequenceNumber = 0;

  // Looked up when the entry starts.
  engine::Handle<CharacterHandler> charHandler;
  engine::Handle<engine::Image> knifeImg;

  // The stored key of the knife's bought flag: the name in upper case, whatever case the entry
  // was given in, so the list's record and its grid copy read the same flag.
  std::string UnlockKey() const;
  // Free, or bought (the flag under UnlockKey() is 1).
  bool IsUnlocked() const;

  // The entry's click action: makes it the screen's current entry.
  void HandleOnClick();
  // Buys the knife if it is not usable yet and the wallet holds its price: stores the flag
  // (flushed at once), takes the coins, shows "Unlocked". Returns whether the knife is usable.
  bool Unlock();
  // Tints the picture white when the knife is usable, black while it is locked.
  void UpdateKnifeImg();

  // The picture of the entry (on its first child), or null.
  engine::Image* Picture() const;

  void OnCreate() override;
  void OnStart() override;
};

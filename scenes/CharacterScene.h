#pragma once
// The knife collection scene "Character": the turning rays and the large preview of the current
// knife on the play field's camera, and over them the screen of the collection (the coin count,
// the back button, the watch-video button, the name, price and buy/select button of the current
// knife, a scrolling grid of every knife and three pop-ups), wired to a CharacterHandler.
// Also builds the collection's list entries that the grid copies.

#include "economy/CharacterInfo.h"

struct GameContent;
class CharacterManager;

namespace engine {
class GameObject;
}

// Builds into the scene being loaded (the engine puts new objects there).
void BuildCharacterScene(const GameContent& content);

// Adds one inactive entry per knife of the content to `manager`'s list, as children of
// `parent`: a grid tile with the knife's picture on its first child, its price and coin icon,
// and a CharacterInfo with the knife's name, price and free flag.
void BuildKnifeEntries(const GameContent& content, CharacterManager& manager, engine::GameObject& parent);

#pragma once
// The game scene "knifegame": the play field (camera, backdrop, target with its pieces), the
// templates of everything a stage creates, the effect templates, the screens, and the
// persistent managers (whose later copies remove themselves). Assembled from the settings.

struct GameContent;
class AdmobAds;
class GameManagerKnife;
class UIManagerKnife;

namespace engine {
class Canvas;
class GameObject;
}  // namespace engine

// The depth of the play screen's header below the top edge of the safe area, in canvas units:
// the stage title and under it the stage dots (the boss banner takes the same band). Nothing of
// the play field may reach up into it.
inline constexpr float kPlayHeaderBottom = 305.0f;

// The screen objects of the game scene, named after the screen manager's and the game manager's
// fields: what a state dump reports as shown or hidden.
inline constexpr const char* kScreenObjectNames[] = {
    "HomeScreenUI", "homepage",      "settingpage",    "gameplayUI",      "stateUI",         "coinUI",
    "bossFightUI",  "RaysbossFight", "knifeCountUI",   "PaggingImgPage",  "PaggingImgPage1", "reviveUI",
    "gameOverUI",   "gameplayPanel", "gameNameTxt",    "highestStateTxt", "playBtn",         "restartBtn",
    "shareBtn",     "shareImage",    "dailyRewardBtn", "soundOnBtn",      "soundOffBtn",     "FreeCoinPanel",
    "exitPopUp",    "pausePage",     "NoInternetPanel", "MusicOn",       "MusicOff"};

// Builds into the scene being loaded (the engine puts new objects there).
void BuildKnifeGameScene(const GameContent& content);

// Stands the play field's backdrop (a sprite held by its centre) on the view's bottom edge at
// `zoom` times its drawn size. Its art is drawn for the tallest and widest shape with the
// reference screen at its foot, as the play field stands on the waiting knife at the bottom: a
// taller view shows more of its sky, and its light stays where the target turns.
void PlaceBackdrop(engine::GameObject& backdrop, float viewBottom, float zoom);

// The advertising controller of a scene (the game scene and the collection); a new one starts
// with every load, as the scene's other objects do.
AdmobAds& BuildAdvertising(const GameContent& content);

// The persistent managers; every scene that needs them asks for them, and those not yet living
// are built (the first set lives for the run).
void BuildPersistentManagers(const GameContent& content);

// The screens of the game scene, wired to the screen manager and the game manager; returns
// their canvas.
engine::Canvas& BuildScreens(const GameContent& content, GameManagerKnife& game, UIManagerKnife& ui,
                             engine::GameObject& knifeCounterTemplate);

// The reminders' pop-up panel on a canvas of its own over the game's screens (one for the run).
void BuildNotificationPopUp(const GameContent& content);
// The question whether the game may remind the player to come back (ReminderConsent), over the
// game's screens; built once, it stays for the run.
void BuildReminderConsent(const GameContent& content);

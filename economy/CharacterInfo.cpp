/*
 * Runs one knife entry from click to purchase. A click hands the entry and its picture to
 * CharacterHandler as the current entry; Unlock() checks the price against CoinManager, stores the
 * flag and takes the coins. Ownership is not cached: IsUnlocked() asks the preference store at
 * each call, so a grid copy and its list record agree as long as their names match apart from
 * case.
 */
#include "economy/CharacterInfo.h"

#include <cctype>
#include <charconv>

#include "economy/CharacterHandler.h"
#include "economy/CoinManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Services.h"
#include "platform/gui/Button.h"
#include "platform/gui/Image.h"
#include "platform/gui/Text.h"
#include "platform/i18n/Numbers.h"
#include "platform/i18n/Translate.h"

namespace {
constexpr engine::Color kUsableTint{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kLockedTint{0.0f, 0.0f, 0.0f, 1.0f};

void ShowPrice(engine::Text& text, int price) {
  char buffer[engine::kNumberRoom];
  text.SetText(engine::FormatNumber(price, buffer));
}
}  // namespace

std::string CharacterInfo::UnlockKey() const {
  std::string key = characterName;
  // toupper is defined only for unsigned char values and EOF, hence the inner cast; "Red Axe"
  // becomes "RED AXE".
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

bool CharacterInfo::IsUnlocked() const { return isFree || engine::PlayerPrefs::GetInt(UnlockKey(), 0) == 1; }

engine::Image* CharacterInfo::Picture() const {
  const auto& children = gameObject().children();
  return children.empty() ? nullptr : children.front()->GetComponent<engine::Image>();
}

void CharacterInfo::OnCreate() {
  characterName = UnlockKey();
  // The click is wired here, on the copy itself, so each grid copy reports itself.
  if (auto* button = gameObject().GetComponent<engine::Button>()) {
    // The listener holds a handle, not a raw pointer, so a click after the entry is gone does
    // nothing.
    engine::Handle<CharacterInfo> self = this;
    button->onClick.AddListener([self] {
      if (CharacterInfo* info = self.Get()) info->HandleOnClick();
    });
  }
}

void CharacterInfo::OnStart() {
  charHandler = CharacterHandler::Instance();
  knifeImg = Picture();
  UpdateKnifeImg();
  if (engine::Text* text = txt.Get()) ShowPrice(*text, characterPrice);
  if (IsUnlocked()) {
    if (engine::Text* text = txt.Get()) text->SetMessage(engine::TrMark("Unlocked"));
    if (engine::GameObject* coin = appleimage.Get()) coin->SetActive(false);
  }
}

void CharacterInfo::HandleOnClick() {
  CharacterHandler* handler = charHandler.Get();
  // Covers a click that comes before OnStart() has filled the handle.
  if (!handler) handler = CharacterHandler::Instance();
  engine::Image* picture = Picture();
  if (handler) handler->SetSelectedKnife(picture ? picture->sprite : nullptr, *this);
}

bool CharacterInfo::Unlock() {
  if (IsUnlocked()) return true;
  knifeByTolvrin::CoinManager* wallet = knifeByTolvrin::CoinManager::Instance();
  // A price equal to the balance passes: 100 coins buy a knife for 100 and leave 0.
  if (!wallet || wallet->currentCoins < characterPrice) return false;
  // The flag is set before RemoveCoins(), so subscribers to CoinsUpdated already find the knife
  // unlocked.
  engine::PlayerPrefs::SetInt(UnlockKey(), 1);
  engine::PlayerPrefs::Save();
  wallet->RemoveCoins(characterPrice);
  if (engine::Text* text = txt.Get()) text->SetMessage(engine::TrMark("Unlocked"));
  if (engine::GameObject* coin = appleimage.Get()) coin->SetActive(false);
  return true;
}

void CharacterInfo::UpdateKnifeImg() {
  if (engine::Image* image = knifeImg.Get()) image->color = IsUnlocked() ? kUsableTint : kLockedTint;
}

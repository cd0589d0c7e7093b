/*
 * Claims the one persistent instance at creation and keeps the selected index in the preference
 * store, exactly as given, so callers pass a valid position.
 */
#include "economy/CharacterManager.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PersistentInstance.h"
#include "platform/engine/Services.h"

void CharacterManager::OnCreate() { engine::ClaimPersistentInstance(*this, instanceSlot()); }

int CharacterManager::SelectedIndex() const { return engine::PlayerPrefs::GetInt(Selected_Character_Key, 0); }

void CharacterManager::SetSelectedIndex(int index) {
  engine::PlayerPrefs::SetInt(Selected_Character_Key, index);
  engine::PlayerPrefs::Save();
}

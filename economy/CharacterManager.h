#pragma once
// The persistent holder of the knife collection: the list of knife entries (each a template
// whose first child carries an image with the knife's picture) and the selected index, stored
// in the preference store. A later copy removes itself at creation.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/RunContext.h"

namespace engine {
class GameObject;
}

class CharacterManager : public engine::Component {
 public:
  static constexpr const char* Selected_Character_Key = "knife_CURRENT_CHARACTER";

  static CharacterManager* Instance() { return instanceSlot().Get(); }

  // Every knife entry template, in order; an entry's position is its sequence number.
  std::vector<engine::Handle<engine::GameObject>> characters;

  // Reads the stored selection (default 0); writing stores it and flushes the store at once.
  int SelectedIndex() const;
  void SetSelectedIndex(int index);

  void OnCreate() override;

 private:
  // This run's instance (engine::RunContext): a second run in one process never sees it.
  static engine::Handle<CharacterManager>& instanceSlot() {
    return engine::RunContext::Current().Get<engine::Handle<CharacterManager>>();
  }
};

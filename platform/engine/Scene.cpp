/*
 * Looks objects up by name in a scene's trees and passes scene loading on to the running engine,
 * which keeps the scenes.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

// Defined here because the header only forward-declares GameObject, while its full definition is
// included above.
Scene::~Scene() = default;

GameObject* Scene::Find(std::string_view name) const {
  // Roots are all compared before any descendant, so a root wins over a child of the same name
  // under an earlier root.
  for (const auto& root : roots_)
    if (root->name() == name) return root.get();
  for (const auto& root : roots_)
    if (GameObject* found = root->FindDescendant(name)) return found;
  return nullptr;
}

void SceneManager::Register(std::string name, int buildIndex, SceneBuilder builder) {
  Engine::Current().RegisterScene(std::move(name), buildIndex, std::move(builder));
}

void SceneManager::LoadScene(const std::string& name) { Engine::Current().LoadScene(name); }

void SceneManager::LoadScene(int buildIndex) { Engine::Current().LoadScene(buildIndex); }

Scene& SceneManager::GetActiveScene() { return Engine::Current().ActiveScene(); }

const std::string& SceneManager::PreviousSceneName() { return Engine::Current().PreviousSceneName(); }

}  // namespace engine

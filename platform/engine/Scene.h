#pragma once
// Scenes: the object trees the game runs, built by registered builders, by name or build index.
// Loading a scene asked for during a frame replaces the active scene between that frame and the
// next. Objects marked to survive loads live in the persistent scene.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/BlockPool.h"

namespace engine {

class GameObject;

class Scene {
 public:
  Scene(std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  const PooledList<GameObject>& roots() const { return roots_; }
  // Root objects (and then descendants) by name; templates are not searched.
  GameObject* Find(std::string_view name) const;

 private:
  friend class GameObject;
  friend class Engine;
  friend class Transform;

  std::string name_;
  int buildIndex_;
  PooledList<GameObject> roots_;
  PooledList<GameObject> templates_;
};

using SceneBuilder = std::function<void(Scene&)>;

// Scene loading as components use it.
class SceneManager {
 public:
  static void Register(std::string name, int buildIndex, SceneBuilder builder);
  // Asks for the scene to replace the active one at the end of this frame. An unknown name or
  // index is logged as an error and changes nothing.
  static void LoadScene(const std::string& name);
  static void LoadScene(int buildIndex);
  static Scene& GetActiveScene();
  // The scene the active one replaced ("" for the first), so a screen can take up where the
  // player came from.
  static const std::string& PreviousSceneName();
};

}  // namespace engine

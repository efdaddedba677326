#pragma once
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: its root objects in order.
class Scene {
public:
    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }
    size_t rootCount() const { return roots_.size(); }

    // Engine-internal.
    void AddRoot(GameObject* go);
    void RemoveRoot(GameObject* go);
    bool inert() const { return inert_; }

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;

    std::string name_;
    int handle_ = 0;
    bool loaded_ = false;
    // Templates and staged content live in a scene whose objects are never active.
    bool inert_ = false;
    std::vector<GameObject*> roots_;
};

}  // namespace engine

#pragma once
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/math/Vector2.h"

namespace engine {

class GameObject;

// Drives the widget tree the way a player would, for headless tests: presses and releases go
// through the device state and the event system's raycast, so occlusion, canvas groups and
// interactability count. Each press, move or release steps one frame.
class UITestDriver {
public:
    explicit UITestDriver(Engine& engine);

    // "Root/Child/Grandchild" among the loaded scenes' roots (inactive ones too); when no root
    // has the first name, the first object of that name anywhere.
    GameObject* Find(std::string_view path) const;

    // The screen point at the centre of the object's rectangle.
    Vector2 CenterOf(const GameObject* go) const;
    // The topmost raycast target at the point, or null.
    GameObject* HitAt(Vector2 screenPoint) const;

    // Press and release at the object's centre; returns what the raycast found there (null
    // when nothing): the object itself, a child of it, or whatever covers it.
    GameObject* Click(const GameObject* go);
    GameObject* ClickAt(Vector2 screenPoint);
    // Press at the object's centre (one frame); returns the raycast's object.
    GameObject* PointerDown(const GameObject* go);
    GameObject* PointerDownAt(Vector2 screenPoint);
    // Release where the pointer is, or after moving it to the point (one frame).
    void PointerUp();
    void PointerUpAt(Vector2 screenPoint);
    // Press at `from`, move in `steps` frames to `to`, release there.
    void Drag(Vector2 from, Vector2 to, int steps = 5);
    void MoveTo(Vector2 screenPoint);

    // Readers.
    static std::string TextOf(const GameObject* go);       // its Text, or the first below it
    static std::string SpriteOf(const GameObject* go);     // its Image's sprite name
    static bool IsActive(const GameObject* go);            // active in the hierarchy
    static float AlphaOf(const GameObject* go);            // graphic alpha times canvas groups
    static float FillOf(const GameObject* go);             // its Image's fill amount, -1 without one

private:
    Engine& engine_;
};

}  // namespace engine

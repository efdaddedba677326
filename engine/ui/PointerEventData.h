#pragma once
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"

namespace engine {

class GameObject;
class Graphic;

// What a raycast under a screen point found.
struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    int sortingOrder = 0;
    int depth = 0;  // draw order within the canvases; higher is on top
    Vector2 screenPosition;
    bool isValid() const { return gameObject != nullptr; }
};

// One pointer (the mouse or a finger) as the handlers see it.
struct PointerEventData {
    int pointerId = -1;  // -1 the mouse, else the finger id
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    Ref<GameObject> pointerPress;      // the object that took the press
    Ref<GameObject> rawPointerPress;   // the object hit at the press
    Ref<GameObject> pointerDrag;       // the object that takes the drag
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    bool used = false;
    void Use() { used = true; }
};

}  // namespace engine

#pragma once
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Canvas;

// Turns the device's pointer and touch state into pointer events on the widget tree, once a
// frame at the input step. The target is the topmost active raycast target under the point:
// higher canvas order first, then later in draw (sibling) order; canvas groups that do not
// block raycasts and clip rectangles take their subtree out.
class EventSystem : public EngineModule {
public:
    explicit EventSystem(Engine& engine);
    ~EventSystem() override;

    static EventSystem& Of(Engine& engine) { return engine.Module<EventSystem>(); }
    static EventSystem& Current() { return Of(Engine::Current()); }

    // Every hit under the point, topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
    // The topmost hit, or an empty result.
    RaycastResult Raycast(Vector2 screenPoint);
    bool IsPointerOverGameObject(int pointerId = -1) const;

    // One step of one pointer: down or up at a position. The frame's input step calls it for
    // the mouse (-1) and each finger; tests may call it directly.
    void ProcessPointer(int pointerId, Vector2 position, bool down);
    const PointerEventData* pointer(int pointerId) const;

    bool enabled = true;
    float pixelDragThreshold = 10.f;

    // Handlers of type H on the object that are live (enabled behaviours, or plain components).
    template <class H>
    static std::vector<H*> HandlersOn(GameObject* go);
    // The object itself or its nearest ancestor with a handler of type H.
    template <class H>
    static GameObject* GetEventHandler(GameObject* go);
    // Calls fn on every handler of type H on the object, each guarded; true when there was one.
    template <class H>
    static bool Execute(GameObject* go, const std::function<void(H&)>& fn);
    // Execute on the nearest object up the hierarchy that has a handler; that object.
    template <class H>
    static GameObject* ExecuteHierarchy(GameObject* go, const std::function<void(H&)>& fn);

    // Engine-internal.
    void RegisterCanvas(Canvas* c);
    void UnregisterCanvas(Canvas* c);
    void RefreshCanvases();
    std::vector<Canvas*> rootCanvases() const;

private:
    struct PointerState {
        PointerEventData data;
        bool pressed = false;
        bool known = false;
    };
    void Press(PointerState& p);
    void Move(PointerState& p);
    void Release(PointerState& p);
    void Tick();

    Engine& engine_;
    int hook_ = -1;
    std::vector<Ref<Canvas>> canvases_;
    std::map<int, PointerState> pointers_;
    bool mouseSeen_ = false;
};

template <class H>
std::vector<H*> EventSystem::HandlersOn(GameObject* go) {
    std::vector<H*> out;
    if (!go || !go->activeInHierarchy()) return out;
    for (auto& c : go->components()) {
        auto* h = dynamic_cast<H*>(c.get());
        if (!h) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->isActiveAndEnabled()) continue;
        out.push_back(h);
    }
    return out;
}

template <class H>
GameObject* EventSystem::GetEventHandler(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (!HandlersOn<H>(t->gameObject()).empty()) return t->gameObject();
    return nullptr;
}

template <class H>
bool EventSystem::Execute(GameObject* go, const std::function<void(H&)>& fn) {
    auto handlers = HandlersOn<H>(go);
    std::vector<Ref<Component>> live;
    for (H* h : handlers) live.emplace_back(dynamic_cast<Component*>(h));
    for (size_t i = 0; i < handlers.size(); ++i) {
        if (!live[i]) continue;  // destroyed by an earlier handler
        H* h = handlers[i];
        Guarded("UI event", [&] { fn(*h); });
    }
    return !handlers.empty();
}

template <class H>
GameObject* EventSystem::ExecuteHierarchy(GameObject* go, const std::function<void(H&)>& fn) {
    GameObject* target = GetEventHandler<H>(go);
    if (target) Execute<H>(target, fn);
    return target;
}

}  // namespace engine

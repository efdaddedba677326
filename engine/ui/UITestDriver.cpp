/*
 * Simulates a player by writing the pointer state into the engine's input and stepping a frame, so
 * widgets react through their normal path. Clicks and drags are built from the press, move and
 * release calls. The finders and readers inspect the tree without stepping.
 */
#include "engine/ui/UITestDriver.h"

#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

UITestDriver::UITestDriver(Engine& engine) : engine_(engine) { EventSystem::Of(engine_); }

GameObject* UITestDriver::Find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    // "HUD/Panel/Ok" splits into "HUD" and "Panel/Ok". Without a slash, or with nothing after it,
    // the rest is empty and the start object itself is returned.
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    GameObject* start = nullptr;
    for (Scene* s : engine_.sceneManager().LoadedScenes())
        for (GameObject* root : s->GetRootGameObjects())
            if (!start && root->name() == first) start = root;
    // Runs when no root matched, so a root takes precedence over a deeper object of the same name.
    // The first match is final: if the rest of the path isn't below it, the result is null, even
    // if a namesake has it.
    if (!start) {
        for (Scene* s : engine_.sceneManager().LoadedScenes())
            for (GameObject* root : s->GetRootGameObjects())
                root->ForEachInHierarchy([&](GameObject* go) {
                    if (!start && go->name() == first) start = go;
                });
    }
    if (!start) return nullptr;
    if (rest.empty()) return start;
    Transform* t = start->transform()->Find(rest);
    return t ? t->gameObject() : nullptr;
}

Vector2 UITestDriver::CenterOf(const GameObject* go) const {
    // A null object gives the default point, and Click and PointerDown then still press there.
    if (!go) return {};
    EventSystem::Of(engine_).RefreshCanvases();
    if (auto* rt = dynamic_cast<RectTransform*>(go->transform())) {
        Vector3 c = rt->worldCenter();
        return {c.x, c.y};
    }
    Vector3 p = go->transform()->position();
    return {p.x, p.y};
}

GameObject* UITestDriver::HitAt(Vector2 p) const { return EventSystem::Of(engine_).Raycast(p).gameObject; }

GameObject* UITestDriver::Click(const GameObject* go) { return ClickAt(CenterOf(go)); }

GameObject* UITestDriver::ClickAt(Vector2 p) {
    // A click takes two frames, one for the press and one for the release, and the object reported
    // is the one hit by the press.
    GameObject* hit = PointerDownAt(p);
    PointerUp();
    return hit;
}

GameObject* UITestDriver::PointerDown(const GameObject* go) { return PointerDownAt(CenterOf(go)); }

GameObject* UITestDriver::PointerDownAt(Vector2 p) {
    // The raycast comes before the step, so it reports what was under the pointer before the press
    // took effect.
    GameObject* hit = HitAt(p);
    // Handlers run by the step may destroy the object, so it is read back through the Ref instead
    // of the raw pointer.
    Ref<GameObject> keep(hit);
    engine_.input().SetPointerPosition(p);
    engine_.input().SetMouseButton(0, true);
    engine_.Step();
    return keep.Get();
}

void UITestDriver::PointerUp() {
    engine_.input().SetMouseButton(0, false);
    engine_.Step();
}

void UITestDriver::PointerUpAt(Vector2 p) {
    engine_.input().SetPointerPosition(p);
    PointerUp();
}

void UITestDriver::MoveTo(Vector2 p) {
    engine_.input().SetPointerPosition(p);
    engine_.Step();
}

void UITestDriver::Drag(Vector2 from, Vector2 to, int steps) {
    PointerDownAt(from);
    // With no steps the pointer would be released at `from` without having moved.
    if (steps < 1) steps = 1;
    // From 0 to 100 in 5 steps the pointer visits 20, 40, 60, 80 and 100. With the press and the
    // release, that takes 7 frames.
    for (int i = 1; i <= steps; ++i) MoveTo(Vector2::LerpUnclamped(from, to, static_cast<float>(i) / steps));
    PointerUp();
}

std::string UITestDriver::TextOf(const GameObject* go) {
    if (!go) return {};
    if (auto* t = go->GetComponent<Text>()) return t->text();
    if (auto* t = go->GetComponentInChildren<Text>(true)) return t->text();
    return {};
}

std::string UITestDriver::SpriteOf(const GameObject* go) {
    auto* img = go ? go->GetComponent<Image>() : nullptr;
    return img ? img->spriteName() : std::string();
}

bool UITestDriver::IsActive(const GameObject* go) { return go && go->activeInHierarchy(); }

float UITestDriver::AlphaOf(const GameObject* go) {
    if (!go) return 0.f;
    // Without a graphic, the result is what the canvas groups give for the object.
    if (auto* g = go->GetComponent<Graphic>()) return g->effectiveAlpha();
    return CanvasGroup::EffectiveAlpha(go);
}

float UITestDriver::FillOf(const GameObject* go) {
    auto* img = go ? go->GetComponent<Image>() : nullptr;
    // The -1 keeps a lacking image apart from one whose fill is 0.
    return img ? img->fillAmount() : -1.f;
}

}  // namespace engine

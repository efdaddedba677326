#include "foundation/ui/UIManager.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Input.h"

ENGINE_REGISTER_TYPE(UIManager, engine::Behaviour, "UIManager");

void UIManager::LoadResources() {
    if (resourcesLoaded_) return;
    resourcesLoaded_ = true;
    uiResources.clear();
    for (UICanvas* c : engine::Resources::LoadAll<UICanvas>("UI")) uiResources.emplace_back(c);
}

void UIManager::CloseAll() { CloseAllExcept({}); }

void UIManager::CloseAllExcept(const std::vector<std::type_index>& exceptions) {
    // A snapshot: a close may destroy its screen or open another.
    std::vector<std::pair<std::type_index, engine::Ref<UICanvas>>> all(uiCanvas.begin(), uiCanvas.end());
    for (auto& [type, ref] : all) {
        if (std::find(exceptions.begin(), exceptions.end(), type) != exceptions.end()) continue;
        UICanvas* c = ref.Get();
        if (c && c->gameObject()->activeInHierarchy()) c->CloseDirectly();
    }
}

UICanvas* UIManager::BackTopUI() const {
    for (auto it = backCanvas.rbegin(); it != backCanvas.rend(); ++it)
        if (UICanvas* c = it->Get()) return c;
    return nullptr;
}

void UIManager::AddBackUI(UICanvas* canvas) {
    if (!canvas) return;
    std::erase_if(backCanvas, [](const engine::Ref<UICanvas>& r) { return !r; });
    for (auto& r : backCanvas)
        if (r.Get() == canvas) return;
    backCanvas.emplace_back(canvas);
}

void UIManager::RemoveBackUI(UICanvas* canvas) {
    std::erase_if(backCanvas, [canvas](const engine::Ref<UICanvas>& r) { return !r || r.Get() == canvas; });
}

void UIManager::PushBackAction(UICanvas* canvas, std::function<void()> action) {
    if (!canvas) return;
    BackActionEvents.try_emplace(canvas->GetInstanceID(), BackAction{canvas, std::move(action)});
}

void UIManager::LateUpdate() {
    // Held, not pressed: the action runs every frame the back key is down.
    if (!engine::Input::GetKey(engine::KeyCode::Escape)) return;
    UICanvas* top = BackTopUI();
    if (!top) return;
    auto it = BackActionEvents.find(top->GetInstanceID());
    if (it != BackActionEvents.end() && it->second.canvas && it->second.action) it->second.action();
}

void UIManager::VisitFields(engine::FieldVisitor& v) {
    Singleton::VisitFields(v);
    v.Field("CanvasParentTF", CanvasParentTF);
}

/*
 * Creates, caches and closes screens by type, and routes the back key to the newest screen on the
 * back stack. A request is answered by the live instance, else by a copy of a cached template,
 * else by a copy of the first match among the templates under "UI". Screens register themselves
 * through AddBackUI and PushBackAction, and LateUpdate joins the two tables by instance id.
 * References go null when a screen is destroyed, so lookups test them before use.
 */
#include "foundation/ui/UIManager.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Input.h"

// Before GameManager (-1000), whose start-up opens the display through it.
ENGINE_REGISTER_TYPE_ORDER(UIManager, engine::Behaviour, "UIManager", -2000);

void UIManager::LoadResources() {
    if (resourcesLoaded_) return;
    // Set before loading, so the folder is read once, at the first template search, even when it
    // holds nothing.
    resourcesLoaded_ = true;
    uiResources.clear();
    for (UICanvas* c : engine::Resources::LoadAll<UICanvas>("UI")) uiResources.emplace_back(c);
}

UICanvas* UIManager::LoadedOf(std::type_index key) const {
    auto it = uiCanvas.find(key);
    if (it == uiCanvas.end()) return nullptr;
    UICanvas* c = it->second.Get();
    // A screen queued for destruction can still be reached through its reference. Treating it as
    // absent makes a reopening build a new instance instead of showing one about to vanish.
    if (!c || c->gameObject()->IsPendingDestroy()) return nullptr;
    return c;
}

UICanvas* UIManager::Make(std::type_index key, UICanvas* prefab, const std::string& typeName) {
    engine::Transform* parent = CanvasParentTF.Get();
    if (!parent) engine::Log::Warning("UIManager: no CanvasParentTF; {} goes to the scene root", prefab->gameObject()->name());
    UICanvas* made = engine::GameObject::Instantiate(prefab, parent);
    if (!made) throw std::runtime_error("UIManager: could not make " + typeName);
    // Replaces the entry left by a destroyed screen, so a type maps to one instance at a time.
    uiCanvas[key] = made;
    return made;
}

UICanvas* UIManager::GetUIOf(const engine::TypeInfo& info) {
    if (UICanvas* loaded = LoadedOf(info.type)) return loaded;
    UICanvas* prefab = nullptr;
    if (auto it = uiCanvasPrefab.find(info.type); it != uiCanvasPrefab.end() && it->second) prefab = it->second.Get();
    if (!prefab) {
        LoadResources();
        // IsA also accepts derived types, so a request for a base type takes the first match in
        // load order, and that choice is cached under the requested type.
        for (auto& r : uiResources)
            if (UICanvas* c = r.Get(); c && c->GetType().IsA(info)) {
                prefab = c;
                uiCanvasPrefab[info.type] = c;
                break;
            }
    }
    if (!prefab) throw std::out_of_range("UIManager: no template under \"UI/\" is a " + info.shortName);
    return Make(info.type, prefab, info.shortName);
}

UICanvas* UIManager::OpenUI_Immediately(std::string_view typeName) {
    const engine::TypeInfo* info = engine::TypeRegistry::Find(typeName);
    // An unknown name and a type that is not a UICanvas are both rejected before anything is
    // instantiated.
    if (!info || !info->IsA(engine::TypeRegistry::Of<UICanvas>()))
        throw std::out_of_range("UIManager: no screen type is named \"" + std::string(typeName) + "\"");
    UICanvas* screen = GetUIOf(*info);
    screen->Setup();
    screen->Open();
    return screen;
}

void UIManager::CloseAll() { CloseAllExcept({}); }

void UIManager::CloseAllExcept(const std::vector<std::type_index>& exceptions) {
    // A snapshot: a close may destroy its screen or open another.
    std::vector<std::pair<std::type_index, engine::Ref<UICanvas>>> all(uiCanvas.begin(), uiCanvas.end());
    for (auto& [type, ref] : all) {
        // The key is the type the screen was requested by, compared exactly; listing a base type
        // does not spare screens cached under a derived one.
        if (std::find(exceptions.begin(), exceptions.end(), type) != exceptions.end()) continue;
        UICanvas* c = ref.Get();
        // Hidden screens are skipped, and the others close without waiting for a delay.
        if (c && c->gameObject()->activeInHierarchy()) c->CloseDirectly();
    }
}

UICanvas* UIManager::BackTopUI() const {
    // Walks from the newest entry backwards, stepping over destroyed screens that have not been
    // purged yet.
    for (auto it = backCanvas.rbegin(); it != backCanvas.rend(); ++it)
        if (UICanvas* c = it->Get()) return c;
    return nullptr;
}

void UIManager::AddBackUI(UICanvas* canvas) {
    if (!canvas) return;
    std::erase_if(backCanvas, [](const engine::Ref<UICanvas>& r) { return !r; });
    // A screen already listed keeps its place: with A then B on the stack, adding A again leaves B
    // on top.
    for (auto& r : backCanvas)
        if (r.Get() == canvas) return;
    backCanvas.emplace_back(canvas);
}

void UIManager::RemoveBackUI(UICanvas* canvas) {
    std::erase_if(backCanvas, [canvas](const engine::Ref<UICanvas>& r) { return !r || r.Get() == canvas; });
}

void UIManager::DropDeadBackActions() {
    std::erase_if(BackActionEvents, [](const auto& entry) { return !entry.second.canvas; });
}

void UIManager::PushBackAction(UICanvas* canvas, std::function<void()> action) {
    if (!canvas) return;
    DropDeadBackActions();
    // Keeps the first action stored for an instance and ignores later ones. RemoveBackUI does not
    // touch this table, so the entry lasts through hiding and reopening until the screen is
    // destroyed.
    BackActionEvents.try_emplace(canvas->GetInstanceID(), BackAction{canvas, std::move(action)});
}

void UIManager::LateUpdate() {
    // Destroyed screens leave the table (a handful of entries).
    DropDeadBackActions();
    // Held, not pressed: the action runs every frame the back key is down.
    if (!engine::Input::GetKey(engine::KeyCode::Escape)) return;
    // Only the top screen is asked; when it has no action, the key is not passed on to the screen
    // below.
    UICanvas* top = BackTopUI();
    if (!top) return;
    auto it = BackActionEvents.find(top->GetInstanceID());
    if (it != BackActionEvents.end() && it->second.canvas && it->second.action) it->second.action();
}

void UIManager::VisitFields(engine::FieldVisitor& v) {
    Singleton::VisitFields(v);
    v.Field("CanvasParentTF", CanvasParentTF);
}

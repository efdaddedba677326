#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/async/Task.h"
#include "engine/async/Waits.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/core/Singleton.h"
#include "foundation/ui/UICanvas.h"

// The town's screens by type: each made once from the first template under "UI/" whose type is
// T or derives from T, parented under CanvasParentTF; opened and closed at once, after a
// frame or after a delay; a back stack with one back action per screen.
class UIManager : public CatUtilities::Singleton<UIManager> {
public:
    engine::Ref<engine::Transform> CanvasParentTF;
    std::vector<engine::Ref<UICanvas>> uiResources;
    std::map<std::type_index, engine::Ref<UICanvas>> uiCanvasPrefab;
    std::map<std::type_index, engine::Ref<UICanvas>> uiCanvas;
    std::vector<engine::Ref<UICanvas>> backCanvas;
    struct BackAction {
        engine::Ref<UICanvas> canvas;
        std::function<void()> action;
    };
    // By the screen's instance id, never reused, so a new screen never inherits a dead one's action.
    std::map<uint64_t, BackAction> BackActionEvents;

    // The instance of T, made first when T is not loaded. Throws std::out_of_range naming T
    // when no template under "UI/" is T or derives from it.
    template <class T>
    T* GetUI();
    template <class T>
    T* OpenUI_Immediately() {
        T* screen = GetUI<T>();
        screen->Setup();
        screen->Open();
        return screen;
    }
    // The same by registered type name (full or short), for layers that cannot name the type.
    // Throws std::out_of_range naming it when no screen type has that name or no template fits.
    UICanvas* OpenUI_Immediately(std::string_view typeName);
    template <class T>
    engine::Task<T*> OpenUI() {
        co_await engine::BindTask(this);
        T* screen = OpenUI_Immediately<T>();
        co_await engine::Yield();
        co_return screen;
    }
    template <class T>
    engine::Task<T*> OpenUI_Delay(float delayTime) {
        co_await engine::BindTask(this);
        co_await engine::Delay(static_cast<int>(delayTime * 1000.f));
        T* screen = OpenUI_Immediately<T>();
        co_await engine::Yield();
        co_return screen;
    }
    template <class T>
    void CloseUI_Directly() {
        if (IsOpened<T>()) Loaded<T>()->CloseDirectly();
    }
    template <class T>
    engine::Task<void> CloseUI() {
        co_await engine::BindTask(this);
        if (!IsOpened<T>()) co_return;
        Loaded<T>()->CloseDirectly();
        co_await engine::Yield();
    }
    template <class T>
    engine::Task<void> CloseUI_Delay(float delayTime) {
        co_await engine::BindTask(this);
        co_await engine::Delay(static_cast<int>(delayTime * 1000.f));
        co_await CloseUI<T>();
    }

    // An instance is stored and its object exists (one already being destroyed counts as gone).
    template <class T>
    bool IsLoaded() const { return Loaded<T>() != nullptr; }
    template <class T>
    bool IsOpened() const {
        UICanvas* c = Loaded<T>();
        return c && c->gameObject()->activeInHierarchy();
    }
    // Completes at the first update step at which IsOpened<T>() holds.
    template <class T>
    engine::Task<void> WaitForScreenToOpen() {
        co_await engine::BindTask(this);
        co_await engine::WaitUntil([this] { return IsOpened<T>(); });
    }
    // Completes at the first update step at which the screen itself is closed (its own active
    // flag off, or gone); a screen only hidden with UIManager's object is not closed.
    template <class T>
    engine::Task<void> WaitForScreenToClose() {
        co_await engine::BindTask(this);
        co_await engine::WaitUntil([this] {
            UICanvas* c = Loaded<T>();
            return !c || !c->gameObject()->activeSelf();
        });
    }

    void CloseAll();
    void CloseAllExcept(const std::vector<std::type_index>& exceptions);

    UICanvas* BackTopUI() const;
    void AddBackUI(UICanvas* canvas);
    void RemoveBackUI(UICanvas* canvas);
    void PushBackAction(UICanvas* canvas, std::function<void()> action);
    void DropDeadBackActions();
    void ClearBackKey() { backCanvas.clear(); }

    void LateUpdate() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    template <class T>
    UICanvas* GetUIPrefab();
    template <class T>
    T* Loaded() const;
    UICanvas* LoadedOf(std::type_index key) const;
    // The screen of a registered type, made from its template when not loaded yet.
    UICanvas* GetUIOf(const engine::TypeInfo& info);
    // Instantiates the template under CanvasParentTF and stores it under `key`.
    UICanvas* Make(std::type_index key, UICanvas* prefab, const std::string& typeName);
    void LoadResources();
    bool resourcesLoaded_ = false;
};

template <class T>
T* UIManager::Loaded() const {
    return static_cast<T*>(LoadedOf(typeid(T)));
}

template <class T>
UICanvas* UIManager::GetUIPrefab() {
    const std::type_index key = typeid(T);
    if (auto it = uiCanvasPrefab.find(key); it != uiCanvasPrefab.end() && it->second) return it->second.Get();
    LoadResources();
    for (auto& r : uiResources)
        if (UICanvas* c = r.Get(); c && dynamic_cast<T*>(c)) {
            uiCanvasPrefab[key] = c;
            return c;
        }
    throw std::out_of_range("UIManager: no template under \"UI/\" is a " + engine::TypeRegistry::Of<T>().shortName);
}

template <class T>
T* UIManager::GetUI() {
    static_assert(std::is_base_of_v<UICanvas, T>, "screens derive from UICanvas");
    if (T* loaded = Loaded<T>()) return loaded;
    return static_cast<T*>(Make(typeid(T), GetUIPrefab<T>(), engine::TypeRegistry::Of<T>().shortName));
}

#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/events/Delegate.h"

// The queue of the scene's own popups (those that are no UICanvas): one popup current, later
// ones pending, the main interface hidden while a popup shows and back when none is left.
class GM_UI : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> _listObjUI;
    std::vector<engine::Ref<engine::GameObject>> _listObjMainUI;
    engine::Ref<engine::GameObject> _objPopupOpenCurrent;
    std::vector<engine::Ref<engine::GameObject>> _listObjPopupPendingToOpen;
    engine::Delegate<void(engine::GameObject*)> ON_UI_OPEN;
    engine::Delegate<void(engine::GameObject*)> ON_UI_CLOSE;

    template <class T>
    void OpenUI() {
        engine::Log::Info("GM_UI -> OpenUI");
        OpenTarget(Carries<T>());
    }
    // The target's T, also when the target was only queued.
    template <class T>
    T* GetAndOpenUI() {
        engine::Log::Info("GM_UI -> GetAndOpenUI");
        engine::GameObject* target = OpenTarget(Carries<T>());
        return target ? target->GetComponent<T>() : nullptr;
    }
    template <class T>
    void CloseUI() {
        CloseTarget(FindTarget(Carries<T>()));
    }
    template <class T>
    T* GetUI() const {
        engine::GameObject* target = FindTarget(Carries<T>());
        return target ? target->GetComponent<T>() : nullptr;
    }
    void AddUI(engine::GameObject* objUI) { _listObjUI.emplace_back(objUI); }
    void AddObjToPendingList(engine::GameObject* objUI);

    void VisitFields(engine::FieldVisitor& v) override;

private:
    using Test = bool (*)(const engine::GameObject&);
    template <class T>
    static Test Carries() {
        return [](const engine::GameObject& go) { return go.GetComponent<T>() != nullptr; };
    }
    // The last listed object that carries the type, else the first listed object.
    engine::GameObject* FindTarget(Test carries) const;
    engine::GameObject* OpenTarget(Test carries);
    void CloseTarget(engine::GameObject* target);
    bool IsMainUI(const engine::GameObject* go) const;
    void Prune();
};

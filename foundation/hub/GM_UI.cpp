/*
 * Opens and closes listed popup objects, picking each target by the component type it carries.
 * Opening either shows the target at once or, while another popup is current, queues it. Closing
 * hides the target, raises ON_UI_CLOSE and then shows the front of the queue. The main interface
 * objects come back once the queue is empty. Both paths prune destroyed objects first, because the
 * later steps test the queue for emptiness.
 */
#include "foundation/hub/GM_UI.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(GM_UI, engine::Behaviour, "GM_UI");

void GM_UI::Prune() {
    std::erase_if(_listObjPopupPendingToOpen, [](const engine::Ref<engine::GameObject>& r) { return !r; });
}

bool GM_UI::IsMainUI(const engine::GameObject* go) const {
    for (auto& r : _listObjMainUI)
        if (r.Get() == go) return true;
    return false;
}

engine::GameObject* GM_UI::FindTarget(Test carries) const {
    // The loop has no early exit, so a later match replaces an earlier one. For a list A, B, C
    // where B and C carry the type, the result is C; where none does, it is A.
    engine::GameObject* target = nullptr;
    engine::GameObject* first = nullptr;
    for (auto& r : _listObjUI) {
        engine::GameObject* go = r.Get();
        if (!go) continue;
        if (!first) first = go;
        if (carries(*go)) target = go;
    }
    if (!target) target = first;
    if (!target) engine::Log::Error("GM_UI: no popup objects are listed");
    return target;
}

engine::GameObject* GM_UI::OpenTarget(Test carries) {
    Prune();
    engine::GameObject* target = nullptr;
    engine::GameObject* first = nullptr;
    // Settled before the loop, so that what the close handlers do to the queue or the current
    // popup cannot change the decision halfway through the list.
    const bool nothingShows = _listObjPopupPendingToOpen.empty() && !_objPopupOpenCurrent;
    // A snapshot: the close handlers may edit the list.
    auto listed = _listObjUI;
    for (auto& r : listed) {
        engine::GameObject* go = r.Get();
        if (!go) continue;
        if (!first) first = go;
        if (carries(*go)) {
            // Objects carrying the type are spared here, even those that will not be the final
            // target.
            target = go;
        } else if (nothingShows && go->activeSelf()) {
            go->SetActive(false);
            ON_UI_CLOSE.Raise(go);
        }
    }
    // When nothing carries the type, the first live object is used. The loop may just have hidden
    // it and raised ON_UI_CLOSE for it; it is then shown again below.
    if (!target) target = first;
    if (!target) {
        engine::Log::Error("GM_UI: no popup objects are listed");
        return nullptr;
    }
    // A main interface object skips the queue and is never recorded as current, so it does not
    // hold back later popups.
    if (!IsMainUI(target)) {
        if (_objPopupOpenCurrent) {
            AddObjToPendingList(target);
            return target;
        }
        _objPopupOpenCurrent = target;
    }
    target->SetActive(true);
    ON_UI_OPEN.Raise(target);
    return target;
}

void GM_UI::CloseTarget(engine::GameObject* target) {
    Prune();
    if (!target) return;
    if (_objPopupOpenCurrent.Get() == target) _objPopupOpenCurrent = nullptr;
    if (target->activeSelf()) {
        target->SetActive(false);
        // Leaves the queue before the event is raised, so close handlers no longer find the target
        // in it.
        std::erase_if(_listObjPopupPendingToOpen,
                      [target](const engine::Ref<engine::GameObject>& r) { return r.Get() == target; });
        ON_UI_CLOSE.Raise(target);
        // Handlers may have destroyed queued objects. Pruning again ensures that front() below
        // refers to a live object.
        Prune();
        if (!_listObjPopupPendingToOpen.empty()) {
            engine::Log::Info("GM_UI -> CloseUI -> Open Pending UI");
            // The popup shown here stays at the front of the queue until its own close erases it.
            // That entry keeps the queue non-empty, so the main interface is not brought back
            // underneath it.
            engine::GameObject* next = _listObjPopupPendingToOpen.front().Get();
            next->SetActive(true);
            ON_UI_OPEN.Raise(next);
        }
    }
    Prune();
    if (_listObjPopupPendingToOpen.empty())
        for (auto& r : std::vector<engine::Ref<engine::GameObject>>(_listObjMainUI))
            if (engine::GameObject* go = r.Get()) go->SetActive(true);
}

void GM_UI::AddObjToPendingList(engine::GameObject* objUI) {
    if (!objUI) return;
    for (auto& r : _listObjPopupPendingToOpen)
        if (r.Get() == objUI) return;
    _listObjPopupPendingToOpen.emplace_back(objUI);
}

void GM_UI::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("_listObjUI", _listObjUI);
    v.Field("_listObjMainUI", _listObjMainUI);
}

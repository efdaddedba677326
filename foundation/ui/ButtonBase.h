#pragma once
#include <functional>

#include "engine/async/Routine.h"
#include "engine/core/Component.h"
#include "engine/events/EventList.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"

// The game's button: shrinks while held, fires on release (wherever the pointer is), and can
// be limited to one firing per showing.
class ButtonBase : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    static constexpr float ZoomOutTime = 0.1f;
    static constexpr float ZoomInTime = 0.1f;

    float clickScale = 0.95f;
    bool invokeOnce = false;
    bool interactable = true;
    engine::EventList<> onClick;
    engine::Vector3 originScale = engine::Vector3::one();
    bool invoked = false;
    bool pointerDown = false;
    engine::Ref<engine::Image> image;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    virtual void SetState(bool enable) { interactable = enable; }
    virtual void InvokeOnClick();

    // With resetAll, every code-added listener goes first (authored calls stay); a member
    // handler already added is removed before it is added again, so it is never there twice.
    template <class T, class M>
    engine::Connection AddListener(T* target, M method, bool resetAll) {
        if (resetAll) onClick.RemoveAllListeners();
        else onClick.RemoveListener(target, method);
        return onClick.AddListener(target, method);
    }
    // A callable has no identity to compare, so it cannot be removed by value: keep the returned
    // connection and disconnect it, or let a later resetAll drop it.
    engine::Connection AddListener(std::function<void()> action, bool resetAll);
    // Unsupported: always throws std::logic_error.
    [[noreturn]] void RemoveListener(const engine::Object* target);
    void ResetInvokeState() { invoked = false; }
    void SetActive(bool state);

    engine::Routine StartClick();
    engine::Routine StartExit();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    // A button switched off while held never hears the release: it lets go and takes its
    // resting scale back, so it shows normally when enabled again.
    void OnDisable() override;
    void VisitFields(engine::FieldVisitor& v) override;
};

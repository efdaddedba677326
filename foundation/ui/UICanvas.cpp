/*
 * Carries a screen through opening and closing. Setup puts it on the manager's back stack, Open
 * activates it and plays the entry transition, and Close plays the exit transition and schedules
 * CloseDirectly, which does the actual hiding. Setup has to run before Open, because Open itself
 * neither registers the screen nor cancels a pending close.
 */
#include "foundation/ui/UICanvas.h"

#include "engine/animation/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenTransition.h"
#include "foundation/ui/UIManager.h"

ENGINE_REGISTER_TYPE(UICanvas, engine::Behaviour, "UICanvas");
// Setup and Close refer to this method by its name as a string, so renaming it means changing
// those strings too.
ENGINE_REGISTER_METHOD(UICanvas, CloseDirectly);
// Authored calls open screens that no code opens (the display's daily button) and close them
// (the shop's close button).
ENGINE_REGISTER_METHOD(UICanvas, Setup);
ENGINE_REGISTER_METHOD(UICanvas, Open);
ENGINE_REGISTER_METHOD(UICanvas, Close);

void UICanvas::Setup() {
    CancelInvoke("CloseDirectly");
    UIManager* ui = UIManager::Instant();
    ui->AddBackUI(this);
    // The manager keeps the action after this call, so it captures a Ref rather than a bare
    // pointer.
    engine::Ref<UICanvas> self(this);
    ui->PushBackAction(this, [self] {
        if (UICanvas* c = self.Get()) c->BackKey();
    });
}

void UICanvas::Open() {
    engine::Log::Info("screen which is open: " + gameObject()->name());
    gameObject()->SetActive(true);
    if (engine::ScreenTransition* t = transitionBase.Get()) t->PlayIn();
}

void UICanvas::CloseDirectly() {
    engine::Log::Info("screen which is closing: " + gameObject()->name());
    // Not the creating accessor: a screen closing while the town is torn down must not make a manager.
    if (UIManager* ui = UIManager::TryGetInstance()) ui->RemoveBackUI(this);
    gameObject()->SetActive(false);
    // Without this flag the hidden instance stays in UIManager's cache and is reused at the next
    // opening.
    if (IsDestroyOnClose) engine::Object::Destroy(gameObject());
}

void UICanvas::Close(float delayTime) {
    if (engine::ScreenTransition* t = transitionBase.Get()) t->PlayOut();
    Invoke("CloseDirectly", delayTime);
}

void UICanvas::Start() { OnInit(); }

void UICanvas::OnInit() {
    m_RectTransform = dynamic_cast<engine::RectTransform*>(transform());
    m_Animator = GetComponent<engine::Animator>();
}

void UICanvas::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("IsDestroyOnClose", IsDestroyOnClose);
    v.Field("panel", panel);
    v.Field("transitionBase", transitionBase);
}

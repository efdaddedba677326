#pragma once
#include <string>

#include "engine/camera/FreeLookCamera.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"

// Turns drags on the on-screen control area into the free-look rig's orbit: while a drag is
// on the area the rig's axes read the named input axes; on release they are unbound and zeroed.
class FreelookCameraController : public engine::Behaviour,
                                 public engine::IPointerDownHandler,
                                 public engine::IPointerUpHandler,
                                 public engine::IDragHandler {
public:
    engine::Ref<engine::Image> imgCamControlArea;
    engine::Ref<engine::FreeLookCamera> camFreeLook;
    std::string strMouseX = "Mouse X";
    std::string strMouseY = "Mouse Y";

    void Start() override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerDown(engine::PointerEventData& eventData) override {}
    void OnPointerUp(engine::PointerEventData& eventData) override;

    void VisitFields(engine::FieldVisitor& v) override;
};

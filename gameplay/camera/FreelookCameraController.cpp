/*
 * Connects pointer drags to the free-look rig by naming and clearing the input axes it reads.
 * Start takes the rig from the camera singleton, drag events bind both axes, and releasing the
 * pointer unbinds them. The drag distance is not used here: movement comes from the named inputs.
 */
#include "gameplay/camera/FreelookCameraController.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/camera/CameraSingleton.h"

ENGINE_REGISTER_TYPE(FreelookCameraController, engine::Behaviour, "FreelookCameraController");

void FreelookCameraController::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("imgCamControlArea", imgCamControlArea);
    v.Field("strMouseX", strMouseX);
    v.Field("strMouseY", strMouseY);
}

void FreelookCameraController::Start() {
    if (CameraSingleton* cams = CameraSingleton::Instant()) camFreeLook = cams->freeLookRig;
}

void FreelookCameraController::OnDrag(engine::PointerEventData& eventData) {
    if (!camFreeLook || !imgCamControlArea) return;
    engine::Vector2 local;
    // Only success matters, as the converted point is not read. On failure the axes keep the
    // binding they had.
    if (!engine::RectTransform::ScreenPointToLocalPointInRectangle(imgCamControlArea->rectTransform(), eventData.position,
                                                                   local))
        return;
    camFreeLook->xAxis().inputAxisName = strMouseX;
    camFreeLook->yAxis().inputAxisName = strMouseY;
}

void FreelookCameraController::OnPointerUp(engine::PointerEventData& eventData) {
    if (!camFreeLook) return;
    camFreeLook->xAxis().inputAxisName = "";
    camFreeLook->yAxis().inputAxisName = "";
    // Zeroed as well, so the last input reading does not stay in the axes.
    camFreeLook->xAxis().inputAxisValue = 0.f;
    camFreeLook->yAxis().inputAxisValue = 0.f;
}

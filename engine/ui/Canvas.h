#pragma once
#include "engine/core/Component.h"
#include "engine/core/Enum.h"

namespace engine {

class RectTransform;

// The root of a widget tree. A root overlay canvas covers the screen: its world space is
// screen pixels (origin bottom left, y up), scaled by its CanvasScaler. A world-space canvas
// keeps its authored rectangle and pose (never fitted to the screen); it is drawn in the scene
// and takes no screen pointer.
class Canvas : public Behaviour {
public:
    ENGINE_NESTED_ENUM(RenderMode, int, ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2)

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;  // nested canvases: sort by their own order

    RectTransform* rectTransform() const;
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    float scaleFactor() const { return scale_; }
    // The order its graphics sort by: its own when root or overriding, else its parent canvas's.
    int effectiveSortingOrder() const;

    // Fits a root overlay canvas to the screen and re-places its rectangles.
    void Refresh();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;

private:
    float scale_ = 1.f;
};

}  // namespace engine

#pragma once
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

class ElementStatsUI;
class Item;

// The hub's part that hands out the labels shown over hit items.
class GM_Flow : public engine::Behaviour {
public:
    engine::Ref<engine::Canvas> _canvas;  // the parent of the labels
    engine::Ref<ElementStatsUI> _elementStatsUIPrefab;

    // A label from the hub's recycle pool under the canvas; the caller binds it to its item
    // (`item` is not used). Null without a pool or a template.
    ElementStatsUI* AddElementStatsUI(Item* item);

    void VisitFields(engine::FieldVisitor& v) override;
};

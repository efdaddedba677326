#pragma once
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "foundation/hub/PackageStaticData.h"

class ElementStatsUI;
class Item;

// The hub's part that hands out the labels shown over hit items and offers a pack when the
// cat's new level is the one remote configuration gives for it.
class GM_Flow : public engine::Behaviour {
public:
    engine::Ref<engine::Canvas> _canvas;  // the parent of the labels
    engine::Ref<ElementStatsUI> _elementStatsUIPrefab;

    // A label from the hub's recycle pool under the canvas; the caller binds it to its item
    // (`item` is not used). Null without a pool or a template.
    ElementStatsUI* AddElementStatsUI(Item* item);

    // For every row of the pack table, its remote level; one equal to `to`, for a pack not
    // claimed, opens the offer set up with that row (`from` is not used).
    void OnCatLevelChange(int from, int to);

    void Start() override;
    void OnDestroy() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    engine::Task<void> OfferIfReached(PackageStaticData row, int to);
    bool subscribed_ = false;
};

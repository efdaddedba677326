#pragma once
#include <vector>

#include "engine/content/Resources.h"
#include "screens/display/TalkType.h"

// The speakers' icons, indexed by TalkType value.
class TalkTypeData : public engine::DataAsset {
public:
    std::vector<engine::Ref<engine::Sprite>> icons;

    // The icon at the speaker's index; outside the list a warning and no icon.
    engine::Sprite* GetIcon(TalkType talkType) const;

    void VisitFields(engine::FieldVisitor& v) override;
};

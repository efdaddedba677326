#pragma once
#include <string>
#include <vector>

#include "engine/content/Resources.h"

// The chat lines a destroyed item may start, how often and how likely.
class ItemDestroyConversationData : public engine::DataAsset {
public:
    std::vector<std::string> itemDestroyConversation;
    float talkCampingTime = 10.f;  // seconds between two lines at least
    int chanceTalk = 50;           // percent, once a line is allowed

    void VisitFields(engine::FieldVisitor& v) override;
};

#pragma once
#include <string>

#include "foundation/core/Singleton.h"
#include "gameplay/items/ItemDestroyConversationData.h"

// Paces the chat lines of destroyed items: after a line, none until more than talkCampingTime
// seconds have passed; then each death may start one with chanceTalk percent. The timer counts
// in every game state.
class ConversationManager : public CatUtilities::Singleton<ConversationManager> {
public:
    engine::Ref<ItemDestroyConversationData> itemDestroyConversationData;
    float lastTalkTime = 0.f;
    bool canTalk = false;

    bool CanTalk() const { return canTalk; }
    // A draw below chanceTalk out of 100; false without data.
    bool GetChance() const;
    // A random line, or empty when there are none.
    std::string GetRandomChatFromList() const;
    void ResetCampingTime();

    void Start() override;
    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;
};

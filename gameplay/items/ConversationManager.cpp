/*
 * Times the gap between chat lines and makes the random draws for them. Update counts up until the
 * gap has passed and then sets canTalk, which stays set until a caller clears it. A dying Item
 * asks CanTalk and GetChance, takes a line from GetRandomChatFromList and restarts the gap by
 * writing the two fields itself.
 */
#include "gameplay/items/ConversationManager.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/core/GameUtilities.h"

ENGINE_REGISTER_TYPE(ConversationManager, engine::Behaviour, "ConversationManager");

bool ConversationManager::GetChance() const {
    const ItemDestroyConversationData* data = itemDestroyConversationData.Get();
    return data && CatUtilities::GameUtilities::Chance(data->chanceTalk, 100);
}

std::string ConversationManager::GetRandomChatFromList() const {
    const ItemDestroyConversationData* data = itemDestroyConversationData.Get();
    return data ? CatUtilities::GameUtilities::RandomInList(data->itemDestroyConversation) : std::string();
}

void ConversationManager::ResetCampingTime() {
    canTalk = false;
    lastTalkTime = 0.f;
}

void ConversationManager::Start() {
    if (!itemDestroyConversationData)
        engine::Log::Warning("ConversationManager on '{}': no itemDestroyConversationData; items start no chat",
                             gameObject()->name());
}

void ConversationManager::Update() {
    if (canTalk) return;
    const ItemDestroyConversationData* data = itemDestroyConversationData.Get();
    // Tested before this frame's time is added, so canTalk rises on the frame after the limit is
    // passed. The comparison is strict: with a limit of 10, exactly 10 seconds is not enough.
    // Without data the timer runs on but canTalk is not raised here.
    if (data && lastTalkTime > data->talkCampingTime) canTalk = true;
    lastTalkTime += engine::Time::deltaTime();
}

void ConversationManager::VisitFields(engine::FieldVisitor& v) {
    Singleton::VisitFields(v);
    v.Field("itemDestroyConversationData", itemDestroyConversationData);
    v.Field("lastTalkTime", lastTalkTime);
    v.Field("canTalk", canTalk);
}

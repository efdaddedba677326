/*
 * Passes the chat-line asset's own fields to the visitor under fixed text keys, after the fields
 * of its base class have been visited.
 */
#include "gameplay/items/ItemDestroyConversationData.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(ItemDestroyConversationData, engine::DataAsset, "ItemDestroyConversationData");

void ItemDestroyConversationData::VisitFields(engine::FieldVisitor& v) {
    engine::DataAsset::VisitFields(v);
    v.Field("itemDestroyConversation", itemDestroyConversation);
    v.Field("talkCampingTime", talkCampingTime);
    v.Field("chanceTalk", chanceTalk);
}

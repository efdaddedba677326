#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Prefs.h"
#include "foundation/data/UserData.h"
#include "foundation/hub/GM.h"
#include "foundation/hub/GM_Action.h"
#include "gameplay/items/ConversationManager.h"
#include "gameplay/items/Item.h"
#include "gameplay/items/ItemInZone.h"
#include "gameplay/items/ItemSO.h"
#include "gameplay/level/ExperienceManager.h"
#include "support/EngineFixture.h"

namespace items_test {

// What an item test stands on: the hub with its action part, recycle pool and label service,
// the label template and its canvas, the effect pool, the shipped level table behind the level
// manager, the experience manager, the chat pacer (no lines), the sound manager, the screen
// manager (the display opens on first use) and a camera; the cat starts at level 1 with no experience. Items come in zones built from JSON.
class ItemKitTest : public testing_support::EngineTest {
protected:
    void SetUp() override;

    // A zone holding `itemsJson` (comma-separated item objects), set up from table_.
    ItemInZone* LoadZone(const std::string& itemsJson, bool hasExp = true);
    // An item object: a 1 m box collider of its own and `pieces` box-collider children.
    static std::string ItemJson(const std::string& id, int level, const std::string& tier, int pieces,
                                const std::string& extraFields = "", const std::string& position = "[0, 0.5, 4]");
    Item* ItemById(const std::string& name) const;
    // A level change as the debug tools make it: stored, then announced.
    void LevelTo(int level) { ExperienceManager::Instant()->CheatLevelTo(level); }
    int StoredXp() const { return engine::Prefs::GetInt("XP"); }
    // The break sounds started so far, in order.
    std::vector<std::string> SoundStarts() const;

    ItemSO* table_ = nullptr;
    GM_Action* action_ = nullptr;
};

}  // namespace items_test

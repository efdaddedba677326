/*
 * Reads and writes counters and pack claims directly in the preference store, with no copy in
 * memory, so a change is visible to the next read.
 */
#include "foundation/hub/GM_DynamicData.h"

#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/storage/Prefs.h"

ENGINE_REGISTER_TYPE(GM_DynamicData, engine::Behaviour, "GM_DynamicData");

namespace {
// The key is built from the enum member's name, so renaming a member would lose its stored claim,
// while renumbering would not.
std::string ClaimedKey(EPackType packType) { return engine::EnumName(packType) + "Claimed"; }
}  // namespace

int GM_DynamicData::iChestOpenedCount() const { return engine::Prefs::GetInt("ChestOpenedCount", 0); }
void GM_DynamicData::SetiChestOpenedCount(int value) { engine::Prefs::SetInt("ChestOpenedCount", value); }

bool GM_DynamicData::GetPackageClaimed(EPackType packType) const {
    return engine::Prefs::GetInt(ClaimedKey(packType), 0) == 1;
}
void GM_DynamicData::SetPackageClaimed(EPackType packType, bool value) {
    engine::Prefs::SetInt(ClaimedKey(packType), value ? 1 : 0);
}

int GM_DynamicData::InterAdsShowedCount() const { return engine::Prefs::GetInt("InterAdsShowedCount", 0); }
void GM_DynamicData::SetInterAdsShowedCount(int value) { engine::Prefs::SetInt("InterAdsShowedCount", value); }

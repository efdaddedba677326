/*
 * Keeps each item's state as one integer in the preferences, with the enum member name as the key.
 * Renaming a member therefore loses its stored state. Grant goes through Read, so a stored 7
 * counts as Buy and is overwritten with Bought.
 */
#include "screens/shop/ItemOwnership.h"

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"

namespace ItemOwnership {

ShopItem::State Read(std::string_view memberName) {
    const int stored = engine::Prefs::GetInt(memberName, static_cast<int>(ShopItem::State::Buy));
    // Selecting has to stay the highest state, because it is the upper limit here.
    if (stored < 0 || stored > static_cast<int>(ShopItem::State::Selecting)) {
        engine::Log::Warning("item state '{}' = {} is no state; read as Buy", memberName, stored);
        return ShopItem::State::Buy;
    }
    return static_cast<ShopItem::State>(stored);
}

void Grant(std::string_view memberName) {
    if (Read(memberName) != ShopItem::State::Buy) return;
    Store(memberName, ShopItem::State::Bought);
}

void Store(std::string_view memberName, ShopItem::State state) {
    engine::Prefs::SetInt(memberName, static_cast<int>(state));
}

}  // namespace ItemOwnership

#pragma once
#include <string_view>

#include "screens/shop/ShopItem.h"

// The one rule for an item's stored ownership, keyed by its enum member name: every grant of
// the game goes through Grant.
namespace ItemOwnership {

// The stored state; an absent key or a value outside 0..3 reads Buy (the latter logged).
ShopItem::State Read(std::string_view memberName);
// Stores Bought only over Buy, so a grant never takes an owned or equipped item back.
void Grant(std::string_view memberName);
// Stores the state as it is (equipping and unequipping).
void Store(std::string_view memberName, ShopItem::State state);

}  // namespace ItemOwnership

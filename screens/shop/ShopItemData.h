#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Fields.h"
#include "foundation/core/CatSkinType.h"
#include "foundation/core/HatType.h"

// How a catalogue item is obtained.
ENGINE_ENUM(ECostType, int, Free = 0, Money = 1, Ads = 2, Pack = 3, Event = 4)

// One catalogue entry, ShopItemData<> (a hat or skin entry is a ShopItemData<T> with its enum
// value; tell them apart with AsHat and AsSkin). A cost of -1 marks an entry granted without
// the congratulation popup.
template <class T = void>
struct ShopItemData;

template <>
struct ShopItemData<void> {
    int id = 0;  // the shop finds cells by it
    ECostType eCostType = ECostType::Free;
    engine::Ref<engine::Sprite> icon;
    int cost = 0;
    int ads = 0;  // never read

    virtual ~ShopItemData() = default;
    // The item's enum member name, its ownership key; empty for an entry of neither kind.
    virtual std::string MemberName() const { return {}; }
    // The enum value of the item, or -1 for an entry of neither kind.
    virtual int TypeValue() const { return -1; }

    void VisitFields(engine::FieldVisitor& v) {
        v.Field("id", id);
        v.Field("eCostType", eCostType);
        v.Field("icon", icon);
        v.Field("cost", cost);
        v.Field("ads", ads);
    }
};

template <class T>
struct ShopItemData : ShopItemData<> {
    T type{};

    std::string MemberName() const override { return engine::EnumName(type); }
    int TypeValue() const override { return static_cast<int>(type); }
    void VisitFields(engine::FieldVisitor& v) {
        ShopItemData<>::VisitFields(v);
        v.Field("type", type);
    }
};

using HatItemData = ShopItemData<CatUtilities::HatType>;
using SkinItemData = ShopItemData<CatUtilities::CatSkinType>;

inline const HatItemData* AsHat(const ShopItemData<>* item) { return dynamic_cast<const HatItemData*>(item); }
inline const SkinItemData* AsSkin(const ShopItemData<>* item) { return dynamic_cast<const SkinItemData*>(item); }

// One catalogue list, read-only to its readers.
template <class T>
class ShopItemDatas {
public:
    std::vector<ShopItemData<T>> ts;

    const std::vector<ShopItemData<T>>& Ts() const { return ts; }
    // The single entry of type t; throws std::invalid_argument when there is none or several.
    const ShopItemData<T>& GetItem(T t) const {
        const ShopItemData<T>* found = nullptr;
        for (const auto& e : ts) {
            if (e.type != t) continue;
            if (found) throw std::invalid_argument("more than one catalogue entry for " + engine::EnumName(t));
            found = &e;
        }
        if (!found) throw std::invalid_argument("no catalogue entry for " + engine::EnumName(t));
        return *found;
    }
    // The first entry of type t, or null.
    const ShopItemData<T>* First(T t) const {
        for (const auto& e : ts)
            if (e.type == t) return &e;
        return nullptr;
    }
    void VisitFields(engine::FieldVisitor& v) { v.Field("ts", ts); }
};

// The catalogue of hats and skins; authored, never written.
class ShopData : public engine::DataAsset {
public:
    ShopItemDatas<CatUtilities::HatType> hats;
    ShopItemDatas<CatUtilities::CatSkinType> skins;

    void VisitFields(engine::FieldVisitor& v) override;
};

// The tab sprites as an asset; nothing reads it.
class ShopBarData : public engine::DataAsset {
public:
    engine::Ref<engine::Sprite> activeSprite;
    engine::Ref<engine::Sprite> disableSprite;
    engine::Ref<engine::Sprite> activeBGSprite;
    engine::Ref<engine::Sprite> disableBGSprite;

    void VisitFields(engine::FieldVisitor& v) override;
};

// Marks the shop's item preview; no behaviour of its own.
class Item3DViewer : public engine::Behaviour {};

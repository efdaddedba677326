/*
 * Loads the town scene afresh for each test and checks its items, zones and street parts against
 * the contents table. SetUp stores level 1 and no experience before the scene loads, then keeps a
 * pointer to the table and clears the recorded sounds. The data tests walk the loaded objects and
 * the table rows without touching them. The damage tests call OnHit and follow the result outward,
 * through labels, death events, stored experience, break sounds and the pooled break effect,
 * stepping time wherever a result appears later.
 */
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/UITestDriver.h"
#include "foundation/hub/GM.h"
#include "foundation/hub/GM_Action.h"
#include "foundation/hub/GM_Flow.h"
#include "foundation/pools/PoolObjects.h"
#include "gameplay/items/ElementStatsUI.h"
#include "gameplay/items/ExplosionForce.h"
#include "gameplay/items/GameSupport.h"
#include "gameplay/items/Item.h"
#include "gameplay/items/ItemInZone.h"
#include "gameplay/items/ItemSO.h"
#include "gameplay/level/LevelManager.h"
#include "support/EngineFixture.h"
#include "support/TownFixture.h"

using namespace engine;

namespace {

// The town as it ships, on stored progress of level 1 with no experience.
class ItemTownTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The progress has to be stored before the scene loads, so that whatever reads it during
        // loading already finds level 1 and 0 experience.
        testing_support::SeedInts(dataDir(), {{"Level", 1}, {"XP", 0}});
        ASSERT_TRUE(SceneManager::LoadScene("BaseScene"));
        Step(3);
        table_ = Resources::Load<ItemSO>("ItemSO");
        ASSERT_TRUE(table_);
        // Sounds started while the scene came up are dropped, so BreakSounds counts what a test
        // itself causes.
        AudioSystem::Current().recorder()->Clear();
    }
    Item* Find(const std::string& name) { return testing_support::FindNamed<Item>(name); }
    // Repeated clips are kept, one entry per start, so the size of the result is the number of
    // break sounds played.
    std::vector<std::string> BreakSounds() const {
        std::vector<std::string> out;
        for (auto& e : AudioSystem::Current().recorder()->Starts())
            if (e.clip.find("Break") != std::string::npos) out.push_back(e.clip);
        return out;
    }
    // Borrowed from Resources and set by SetUp; the fixture never deletes it.
    ItemSO* table_ = nullptr;
};

TEST_F(ItemTownTest, EveryItemTakesHealthAndExperienceFromTheContentsTable) {
    std::vector<ItemInZone*> zones = FindObjectsOfType<ItemInZone>();
    // The checks below run inside a loop over the zones, so an empty town would pass them unseen
    // without this minimum.
    ASSERT_GE(zones.size(), 2u);
    std::set<ItemTier> tiers;
    std::set<int> levels;
    // Turns true at the first zone with hasExp off, which shows at the end that the zero branch of
    // the experience check was really used.
    bool noExpZone = false;
    for (ItemInZone* zone : zones) {
        SCOPED_TRACE(zone->gameObject()->name());
        EXPECT_EQ(zone->DATA.Get(), table_);
        noExpZone = noExpZone || !zone->hasExp;
        for (auto& r : zone->ItemList) {
            Item* item = r.Get();
            SCOPED_TRACE(item->gameObject()->name());
            // Level and tier together select the row. The row is tested before its fields are
            // read, and a missing one ends the test.
            auto row = table_->GetConfig(item->level, item->itemTier);
            ASSERT_TRUE(row) << "every authored item has its row";
            EXPECT_FLOAT_EQ(item->Health, static_cast<float>(row->Health));
            // Equal to the full value because nothing in the loaded scene has been hit yet.
            EXPECT_FLOAT_EQ(item->currentHealth(), static_cast<float>(row->Health));
            // The zone has the last word: with hasExp off an item gives 0, whatever its row says.
            EXPECT_EQ(item->Exp(), zone->hasExp ? row->Exp : 0);
            tiers.insert(item->itemTier);
            levels.insert(item->level);
        }
    }
    // The sets drop duplicates, so their contents are the distinct tiers and levels met on the
    // walk.
    EXPECT_EQ(tiers.size(), 3u) << "all three tiers stand in the town";
    EXPECT_TRUE(levels.count(1) && levels.count(2) && levels.count(3) && levels.count(5));
    EXPECT_TRUE(noExpZone);
    // One item per tier against its row of the shipped table.
    struct Case {
        const char* name;
        int health, exp;
    };
    // Fixed numbers catch a change that alters table and items together, which the loop above
    // would accept. Fence_1 has the same 20 health as Crate_1 but gives 0 experience instead of 4.
    for (const Case& c : {Case{"Crate_1", 20, 4}, Case{"Vase", 30, 6}, Case{"Bench_A", 40, 8}, Case{"Statue", 200, 24},
                          Case{"Fence_1", 20, 0}}) {
        Item* item = Find(c.name);
        ASSERT_TRUE(item) << c.name;
        EXPECT_FLOAT_EQ(item->Health, static_cast<float>(c.health)) << c.name;
        EXPECT_EQ(item->Exp(), c.exp) << c.name;
    }
}

TEST_F(ItemTownTest, TheAssetsRowsAreTheImportOfItsTableFile) {
    // A second instance takes the import, so the shared asset keeps the rows it was loaded with
    // and the two can be compared.
    auto* imported = DataAsset::CreateInstance<ItemSO>();
    imported->filePath = table_->filePath;
    imported->LoadDataFromCSV();
    ASSERT_EQ(imported->levelConfig.size(), 30u) << "levels 1 to 10, three tiers";
    // Equal sizes are required before the loop, which uses one index for both lists. Comparing by
    // index also makes the order of the rows part of the check.
    ASSERT_EQ(imported->levelConfig.size(), table_->levelConfig.size());
    for (size_t i = 0; i < imported->levelConfig.size(); ++i) {
        const auto &a = imported->levelConfig[i], &b = table_->levelConfig[i];
        EXPECT_EQ(a.Level, b.Level) << i;
        EXPECT_EQ(a.itemTier, b.itemTier) << i;
        EXPECT_EQ(a.Health, b.Health) << i;
        EXPECT_EQ(a.Exp, b.Exp) << i;
    }
    ASSERT_TRUE(table_->vfx_Break);
    EXPECT_TRUE(table_->vfx_Break->GetComponent<Component>());
}

// Reaching level 3 needs the experience of levels 1 and 2 of the level table; the items the
// cat can break before level 3 hold more than that.
TEST_F(ItemTownTest, ItemsBelowLevelThreeGiveEnoughExperienceToReachIt) {
    GameDataSO* levels = LevelManager::TryGetInstance()->GameDataSO();
    const int needed = levels->GetExp(1) + levels->GetExp(2);
    int available = 0;
    // Items of zones without experience add 0 here, because Exp() already takes the zone into
    // account.
    for (Item* item : FindObjectsOfType<Item>())
        if (item->level < 3) available += item->Exp();
    EXPECT_GE(available, needed);
}

TEST_F(ItemTownTest, StreetsAndBuildingsStandOnGroundWhileItemsAndZonesDoNot) {
    const int ground = LayerMask::NameToLayer("Ground");
    GameObject* town = GameObject::Find("Town");
    ASSERT_TRUE(town);
    // Guards the loop below against passing on a town with few or no parts.
    ASSERT_GE(town->transform()->childCount(), 6u);
    for (size_t i = 0; i < town->transform()->childCount(); ++i) {
        GameObject* part = town->transform()->GetChild(i)->gameObject();
        SCOPED_TRACE(part->name());
        EXPECT_EQ(part->layer(), ground);
        EXPECT_TRUE(part->isStatic());
        Collider* c = part->GetComponent<Collider>();
        ASSERT_TRUE(c);
        EXPECT_FALSE(c->isTrigger());
        // Street parts are solid and belong to no rigidbody, in line with their static flag.
        EXPECT_FALSE(c->attachedRigidbody());
        auto* r = part->GetComponent<MeshRenderer>();
        ASSERT_TRUE(r);
        ASSERT_TRUE(r->sharedMaterial());
        EXPECT_TRUE(r->sharedMaterial()->hasColor);
        EXPECT_EQ(r->DrawColor(), r->color);
    }
    for (ItemInZone* zone : FindObjectsOfType<ItemInZone>()) {
        // ASSERT_TRUE inside the lambda returns from the lambda alone, so one object without a
        // material is reported and the walk goes on to the next.
        zone->gameObject()->ForEachInHierarchy([&](GameObject* go) {
            EXPECT_NE(go->layer(), ground) << go->name();
            if (auto* r = go->GetComponent<MeshRenderer>()) {
                ASSERT_TRUE(r->sharedMaterial()) << go->name();
                EXPECT_TRUE(r->sharedMaterial()->hasColor) << go->name();
                EXPECT_EQ(r->DrawColor(), r->color) << go->name() << ": its material shows the authored colour";
            }
        });
    }
}

TEST_F(ItemTownTest, TheNearestCrateBreaksWithItsRelatedItemAndEachDeathCountsOnce) {
    GameSupport* support = FindObjectOfType<GameSupport>();
    ASSERT_TRUE(support) << "stands in the town";
    EXPECT_EQ(support->itemInZones.size(), FindObjectsOfType<ItemInZone>().size()) << "it set every zone up again";
    Item* crate = Find("Crate_1");
    Item* second = Find("Crate_2");
    ASSERT_TRUE(crate && second);
    // The size is asserted first because the next line reads element 0.
    ASSERT_EQ(crate->relatedItems.size(), 1u);
    EXPECT_EQ(crate->relatedItems[0].Get(), second);
    EXPECT_EQ(crate->explosionForce->rigidbodies.size(), 3u);
    auto* zone = crate->GetComponentInParent<ItemInZone>();
    // Counts deaths announced by the zone; both callbacks must be added before the hits, since
    // they record events only from then on.
    int zoneDeaths = 0;
    zone->OnItemInZoneDie.Add([&zoneDeaths] { ++zoneDeaths; });
    std::vector<std::string> destroyed;
    GM::TryGetInstance()->action->OnPlayerDestroyMapItem.Add(
        [&destroyed](Item* item) { destroyed.push_back(item->gameObject()->name()); });

    // Two hits of this damage break the crate: Crate_1 has 20 health, and the fill of 0.5 after
    // the first hit means 10 is left.
    const float damage = static_cast<float>(LevelManager::TryGetInstance()->GameDataSO()->GetDamage(1));
    crate->OnHit(damage);
    // Places the origin of the explosion half a unit to the -z side of the crate, ahead of the hit
    // that will break it.
    crate->SetExplosionPos(crate->transform()->position() + Vector3{0.f, 0.f, -0.5f});
    ElementStatsUI* label = crate->_elementStatsUI.Get();
    ASSERT_TRUE(label) << "a label from the pool";
    EXPECT_EQ(label->transform()->parent(), GM::TryGetInstance()->flow->_canvas->transform());
    Step();
    EXPECT_FLOAT_EQ(UITestDriver::FillOf(label->_imgHeath->gameObject()), 0.5f);
    EXPECT_TRUE(label->_objGroupHeath->activeInHierarchy());
    crate->OnHit(damage);
    EXPECT_TRUE(crate->IsDead());
    EXPECT_TRUE(second->IsDead());
    // The related crate is announced first although the hit landed on Crate_1, so its death is
    // handled inside that of the crate that was hit.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"Crate_2", "Crate_1"}));
    // Two deaths for two crates: the link between them must not make either one count twice.
    EXPECT_EQ(zoneDeaths, 2);
    // The stored experience began at 0, so it now equals the sum of the two crates.
    EXPECT_EQ(Prefs::GetInt("XP"), crate->Exp() + second->Exp());
    EXPECT_EQ(BreakSounds().size(), 2u);
    // The loose pieces are destroyed within this time, and a reference to a destroyed rigidbody
    // then tests false.
    StepSeconds(5.2f);
    for (auto& rb : crate->explosionForce->rigidbodies) EXPECT_FALSE(rb);
}

TEST_F(ItemTownTest, TheLevelFiveItemNearTheStartTakesNoDamageAtLevelOne) {
    Item* statue = Find("Statue");
    ASSERT_TRUE(statue);
    EXPECT_EQ(statue->GetLevelRequired(), 5);
    // At level 1 the hit is refused, yet it still brings up a label, which shows the required
    // level.
    statue->OnHit(10.f);
    EXPECT_FLOAT_EQ(statue->currentHealth(), statue->Health);
    ASSERT_TRUE(statue->_elementStatsUI);
    EXPECT_EQ(UITestDriver::TextOf(statue->_elementStatsUI->_objGroupLevel.Get()), "Level5");
    EXPECT_TRUE(statue->_elementStatsUI->_objGroupLevel->activeInHierarchy());
}

TEST_F(ItemTownTest, ASinglePieceItemPlaysTheBreakEffectWhichHidesItself) {
    Item* vase = Find("Vase");
    ASSERT_TRUE(vase->IsVFX());
    // One hit is enough: 100 damage against the 30 health of the Vase.
    vase->OnHit(100.f);
    GameObject* holder = GameObject::Find("VFX_Holder");
    ASSERT_TRUE(holder);
    GameObject* effect = nullptr;
    // The prefix test accepts a name with something added after vfx_Break. The loop doesn't stop
    // at a match, so the last matching child is the one kept.
    for (size_t i = 0; i < holder->transform()->childCount(); ++i)
        if (GameObject* go = holder->transform()->GetChild(i)->gameObject(); go->name().rfind("vfx_Break", 0) == 0)
            effect = go;
    ASSERT_TRUE(effect);
    EXPECT_TRUE(effect->activeSelf());
    // The effect is hidden, not destroyed, by this time, which is why the pointer can still be
    // read afterwards.
    StepSeconds(1.6f);
    EXPECT_FALSE(effect->activeSelf());
}

}  // namespace

/*
 * Follows an item through its life: set-up by its zone, hits, the level gate, the label above it,
 * death with its sounds and flying pieces, and the later clean-up of those pieces. Each test loads
 * zones through the kit, calls OnHit directly and reads the outcome from the item, its label, the
 * stored experience, the log or the sound recorder. Hits and deaths take effect within the call,
 * while the label's hiding and the pieces' movement need time to be stepped. Most numbers come
 * from the kit's table, where a level 1 Type_1 item has 30 health and gives 5 experience.
 */
#include <cmath>
#include <string>
#include <vector>

#include "ItemKit.h"
#include "engine/camera/Camera.h"
#include "engine/core/Time.h"
#include "foundation/core/Cache.h"
#include "engine/physics/MeshCollider.h"
#include "screens/display/TalkType.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UITestDriver.h"
#include "gameplay/items/ElementStatsUI.h"
#include "gameplay/items/ExplosionForce.h"

using namespace engine;

namespace {

using items_test::ItemKitTest;

class ItemTest : public ItemKitTest {};

TEST_F(ItemTest, ZoneSetUpTakesTheFirstTableRowAndHoldsEveryPieceStill) {
    // C asks for level 9, which the table lacks, so its own health and experience must remain and
    // a message names the missing key.
    ItemInZone* zone = LoadZone(ItemJson("A", 1, "Type_1", 3) + "," + ItemJson("B", 1, "Type_3", 2) + "," +
                                ItemJson("C", 9, "Type_2", 2, R"(, "Health": 7, "_fCurrentHealthValue": 7, "exp": 3)"));
    Item* a = ItemById("A");
    Item* b = ItemById("B");
    Item* c = ItemById("C");
    EXPECT_EQ(zone->GetSumItem(), 3);
    EXPECT_EQ(zone->ItemList[0].Get(), a) << "hierarchy order";
    EXPECT_FLOAT_EQ(a->Health, 30.f) << "the first of two (1, Type_1) rows";
    EXPECT_FLOAT_EQ(a->currentHealth(), 30.f);
    EXPECT_EQ(a->Exp(), 5);
    EXPECT_FLOAT_EQ(b->Health, 90.f);
    EXPECT_EQ(b->Exp(), 12);
    EXPECT_TRUE(log().Contains("No matching configuration found for level: 9 and itemTier: Type_2"));
    EXPECT_FLOAT_EQ(c->Health, 7.f) << "no row: authored values stay";
    EXPECT_EQ(c->Exp(), 3);
    // Set-up turns the item's own collider into a trigger; the JSON doesn't ask for that.
    EXPECT_TRUE(a->objectCollider && a->objectCollider->isTrigger());
    ASSERT_TRUE(a->explosionForce);
    ASSERT_EQ(a->explosionForce->rigidbodies.size(), 3u);
    for (auto& rb : a->explosionForce->rigidbodies) {
        // Until the item dies its bodies are kinematic and without gravity, so the pieces keep
        // their places.
        EXPECT_TRUE(rb->isKinematic());
        EXPECT_FALSE(rb->useGravity());
        EXPECT_FALSE(rb->gameObject()->isStatic());
    }
    EXPECT_FALSE(a->GetComponent<Rigidbody>()) << "the item's own object gets no body";
    // The break effect belongs to items with a single piece, and A has three.
    EXPECT_FALSE(a->IsVFX());
    EXPECT_EQ(zone->itemsGroupedByLevelAndTier[1][ItemTier::Type_3].size(), 1u);
}

TEST_F(ItemTest, AZoneWithoutExperienceGivesHealthButNoExperience) {
    LoadZone(ItemJson("A", 1, "Type_2", 2), false);
    Item* a = ItemById("A");
    EXPECT_FLOAT_EQ(a->Health, 60.f);
    EXPECT_EQ(a->Exp(), 0);
    // Health is 60, so 100 damage kills at once; the stored experience stays 0 because the item's
    // share was set to 0 along with its health.
    a->OnHit(100.f);
    EXPECT_TRUE(a->IsDead());
    EXPECT_EQ(StoredXp(), 0);
}

// The level gate: hits below the item's level show the level it needs and change nothing.
TEST_F(ItemTest, TheLevelGateShowsTheRequiredLevelUntilTheCatReachesIt) {
    struct Case {
        int catLevel;
        float damage;
        bool damaged;
    };
    // The item needs level 5 and has 100 health. At levels 3 and 4 it stays at 100; at level 5 a
    // hit of 30 leaves 70, and at level 7 a hit of 40 leaves 60. The different damages show that a
    // pass isn't left over from an earlier case.
    const Case cases[] = {{3, 20.f, false}, {4, 25.f, false}, {5, 30.f, true}, {7, 40.f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("cat level " + std::to_string(c.catLevel));
        LevelTo(c.catLevel);
        LoadZone(ItemJson("Five", 5, "Type_1", 2));
        Item* item = ItemById("Five");
        item->OnHit(c.damage);
        ElementStatsUI* label = item->_elementStatsUI.Get();
        ASSERT_TRUE(label);
        // The level text is set even when damage is dealt; only which group is switched on
        // differs.
        EXPECT_EQ(UITestDriver::TextOf(label->_objGroupLevel.Get()), "Level5");
        EXPECT_EQ(label->_objGroupLevel->activeSelf(), !c.damaged);
        EXPECT_EQ(label->_objGroupHeath->activeSelf(), c.damaged);
        EXPECT_FLOAT_EQ(item->currentHealth(), c.damaged ? 100.f - c.damage : 100.f);
        EXPECT_FALSE(item->IsDead());
        for (auto& rb : item->explosionForce->rigidbodies) EXPECT_TRUE(rb->isKinematic()) << "nothing breaks";
        // The item's parent is the zone, so the whole zone goes. Without this, the next round's
        // ItemById could find the old "Five", and recycling the label keeps it from staying tied
        // to the destroyed item.
        Object::DestroyImmediate(item->transform()->parent()->gameObject());
        label->Recycle();
    }
}

TEST_F(ItemTest, TheLabelSwitchesToHealthAtTheNextLevelChangeOrHit) {
    LevelTo(3);
    LoadZone(ItemJson("Five", 5, "Type_1", 2));
    Item* item = ItemById("Five");
    // Below level 5 this hit only brings up the label, so health is still 100 for the checks that
    // follow.
    item->OnHit(20.f);
    ElementStatsUI* label = item->_elementStatsUI.Get();
    Step();  // the label's start hook subscribes it to level changes
    EXPECT_TRUE(label->_objGroupLevel->activeSelf());
    LevelTo(4);
    EXPECT_TRUE(label->_objGroupLevel->activeSelf()) << "still below";
    LevelTo(5);
    EXPECT_FALSE(label->_objGroupLevel->activeSelf());
    EXPECT_TRUE(label->_objGroupHeath->activeSelf());
    EXPECT_FLOAT_EQ(item->currentHealth(), 100.f) << "a level change deals no damage";

    // The other road: the cat levels up without an announcement; the next hit switches it.
    ExperienceManager::Instant()->CheatLevelTo(3);
    // The announced change also works downwards: back at level 3 the label shows the required
    // level again.
    EXPECT_TRUE(label->_objGroupLevel->activeSelf());
    // Writing the user data directly changes the level without telling the label, so the switch
    // can only come from the next hit.
    UserData::Ins()->SetIntData(UserData::Key_Level, UserData::Ins()->level, 5);
    item->OnHit(30.f);
    EXPECT_TRUE(label->_objGroupHeath->activeSelf());
    // The first hit dealt nothing, so 30 damage leaves 70 of 100.
    EXPECT_FLOAT_EQ(UITestDriver::FillOf(label->_imgHeath->gameObject()), 0.7f);
    EXPECT_EQ(UITestDriver::SpriteOf(label->_imgHeath->gameObject()), "Sprites/Labels/green");
}

TEST_F(ItemTest, TheLabelFillAndColourFollowHealthAndAZeroFullHealthShowsAnEmptyRedBar) {
    struct Case {
        float value, max, fill;
        const char* sprite;
    };
    // The cases sit on the colour limits: 18/30 = 0.6 is still green and 17.9/30 yellow, 9/30 =
    // 0.3 is still yellow and 8/30 red. Negative health fills nothing, and a full health of 0 or
    // less gives an empty red bar instead of the result of a division.
    const Case cases[] = {{30, 30, 1.f, "green"},  {18, 30, 0.6f, "green"}, {17.9f, 30, 0.5967f, "yellow"},
                          {9, 30, 0.3f, "yellow"}, {8, 30, 0.2667f, "red"}, {-5, 30, 0.f, "red"},
                          {0, 0, 0.f, "red"},      {5, -1, 0.f, "red"}};
    LoadZone(ItemJson("A", 1, "Type_1", 2));
    Item* item = ItemById("A");
    // The label exists only after a hit; from here on the test feeds it values directly, without
    // touching the item's health.
    item->OnHit(1.f);
    ElementStatsUI* label = item->_elementStatsUI.Get();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + "/" + std::to_string(c.max));
        label->OnItemHealthChange(c.value, c.max);
        const float fill = UITestDriver::FillOf(label->_imgHeath->gameObject());
        // Dividing 0 by 0 in floating point gives NaN, which the 0/0 case would reveal here.
        EXPECT_FALSE(std::isnan(fill));
        EXPECT_NEAR(fill, c.fill, 1e-3f);
        EXPECT_EQ(UITestDriver::SpriteOf(label->_imgHeath->gameObject()), std::string("Sprites/Labels/") + c.sprite);
    }
}

TEST_F(ItemTest, OneLabelStaysAcrossHitsAndGoesThreeUnscaledSecondsAfterTheLast) {
    LoadZone(ItemJson("A", 1, "Type_1", 2) + "," + ItemJson("B", 1, "Type_1", 2, "", "[3, 0.5, 4]"));
    Item* a = ItemById("A");
    a->OnHit(1.f);
    ElementStatsUI* label = a->_elementStatsUI.Get();
    ASSERT_TRUE(label);
    EXPECT_TRUE(log().Contains("Item -> OnHit"));
    Time::SetTimeScale(0.f);  // the hide counts unscaled time
    StepSeconds(2.f);
    // This hit comes 2 s after the first and restarts the 3 s wait.
    a->OnHit(1.f);
    EXPECT_EQ(a->_elementStatsUI.Get(), label);
    EXPECT_EQ(log().Count("Item -> OnHit"), 2);
    // It is now 4.9 s since the first hit but only 2.9 s since the second, so a wait counted from
    // the first would already have hidden the label.
    StepSeconds(2.9f);
    EXPECT_TRUE(label->gameObject()->activeSelf());
    EXPECT_EQ(label->item.Get(), a);
    // This passes the limit at 3.1 s after the last hit. The label then lets go of the item and
    // the item of the label, so neither side keeps a stale link.
    StepSeconds(0.2f);
    EXPECT_FALSE(label->gameObject()->activeSelf()) << "back in the pool";
    EXPECT_FALSE(label->item);
    EXPECT_FALSE(a->_elementStatsUI);
    // Two hits of 1 leave 28 of 30.
    EXPECT_FLOAT_EQ(a->currentHealth(), 28.f);

    // The pooled label goes to the next item hit; the first item's late hide cannot take it.
    Time::SetTimeScale(1.f);
    Item* b = ItemById("B");
    b->OnHit(1.f);
    EXPECT_EQ(b->_elementStatsUI.Get(), label);
    // B now holds the pooled label, so A must receive another one and not pull B's back.
    a->OnHit(1.f);
    EXPECT_NE(a->_elementStatsUI.Get(), label);
    StepSeconds(3.1f);
    EXPECT_FALSE(label->item);
}

TEST_F(ItemTest, TheLabelSitsAtTheCamerasScreenPointOfItsItem) {
    LoadZone(ItemJson("A", 1, "Type_1", 2, "", "[1, 0.5, 4]"));
    Item* a = ItemById("A");
    a->OnHit(1.f);
    // The label is compared after a step, once it has had a frame to place itself.
    Step();
    ElementStatsUI* label = a->_elementStatsUI.Get();
    const Vector3 expected = Camera::main()->WorldToScreenPoint(a->transform()->position());
    EXPECT_NEAR(label->transform()->position().x, expected.x, 1e-3f);
    EXPECT_NEAR(label->transform()->position().y, expected.y, 1e-3f);
    // The camera stands at x = 0 and the item at x = 1; this rules out an expected point that is
    // trivially the screen centre.
    EXPECT_GT(expected.x, Engine::Current().screenWidth() * 0.5f) << "right of the centre";
}

// Killing A takes its related B with it (and B's list names A again): every item dies once,
// the label goes, experience is given before each item's event, one event per item.
TEST_F(ItemTest, DeathRunsInOrderThroughRelatedItemsOnceEachEvenInACycle) {
    // A has 30 health and gives 5 experience; B has 60 and gives 4. B is never hit, so it can die
    // only through A's list, and its own list pointing back at A would loop without end if a dead
    // item could die again.
    ItemInZone* zone =
        LoadZone(ItemJson("A", 1, "Type_1", 3, R"(, "soundItem": "SFX_WoodBreak", "relatedItems": ["#B"])") + "," +
                 ItemJson("B", 1, "Type_2", 2,
                          R"(, "soundItem": "SFX_MetalBreak", "relatedItems": ["#A"], "vfx_special": "#special")",
                          "[2, 0.5, 4]") +
                 R"(, {"id": "special", "name": "Special", "active": false})");
    Item* a = ItemById("A");
    Item* b = ItemById("B");
    std::vector<std::string> journal;
    for (Item* item : {a, b}) {
        const std::string name = item->gameObject()->name();
        // The name is captured by value because the loop variable is gone by the time the event
        // fires.
        item->OnItemDie.Add([&journal, name, this] { journal.push_back("die " + name + " xp=" + std::to_string(StoredXp())); });
    }
    zone->OnItemInZoneDie.Add([&journal] { journal.push_back("zone"); });
    // The stored experience is read inside each callback, so the journal shows whether it was
    // added before or after that event.
    action_->OnPlayerDestroyMapItem.Add([&journal, this](Item* item) {
        journal.push_back("destroyed " + item->gameObject()->name() + " xp=" + std::to_string(StoredXp()));
    });
    // The first hit leaves 20 and brings up the label; the later hit of 25 is the one that kills.
    a->OnHit(10.f);
    ElementStatsUI* label = a->_elementStatsUI.Get();
    ASSERT_TRUE(label);
    a->SetExplosionPos(a->transform()->position() + Vector3{0.f, 0.f, -1.f});
    journal.clear();
    a->OnHit(25.f);
    // A's own die event comes before its experience, hence xp=0. Its 5 are stored before B's death
    // begins, so B dies at 5; B's 4 bring the total to 9. B is reported as destroyed first because
    // its whole death runs inside A's, and A's report follows once B's has finished.
    EXPECT_EQ(journal, (std::vector<std::string>{"zone", "die A xp=0", "zone", "die B xp=5", "destroyed B xp=9",
                                                 "destroyed A xp=9"}));
    EXPECT_TRUE(a->IsDead());
    EXPECT_TRUE(b->IsDead());
    EXPECT_EQ(zone->GetSumItemDestroyed(), 2);
    EXPECT_FALSE(label->gameObject()->activeSelf()) << "the label recycles itself at death";
    EXPECT_FALSE(a->_elementStatsUI);
    EXPECT_FALSE(a->objectCollider->enabled());
    EXPECT_FALSE(b->objectCollider->enabled());
    EXPECT_TRUE(GameObject::Find("Special")) << "B's special object is switched on";
    // Exactly two sounds also shows that the cycle didn't play A's sound a second time.
    const std::vector<std::string> sounds = SoundStarts();
    ASSERT_EQ(sounds.size(), 2u) << testing::PrintToString(sounds);
    EXPECT_EQ(sounds[0], "SFX_MetalBreak1") << "B's sound first: it dies inside A's death";
    EXPECT_TRUE(sounds[1] == "SFX_WoodBreak1" || sounds[1] == "SFX_WoodBreak2") << sounds[1];

    journal.clear();
    a->OnHit(100.f);
    a->OnDie(true);
    b->OnDie(true);
    EXPECT_TRUE(journal.empty()) << "a dead item ignores hits and deaths";
    // The count is still 2, so a hit on a dead item returns before it logs anything.
    EXPECT_EQ(log().Count("Item -> OnHit"), 2);
}

TEST_F(ItemTest, AKillingHitExplodesFromThePreviousHitsPointOrFromTheItemItself) {
    LoadZone(ItemJson("A", 1, "Type_1", 3, "", "[0, 0.5, 4]") + "," + ItemJson("B", 1, "Type_1", 3, "", "[6, 0.5, 4]"));
    Item* a = ItemById("A");
    Item* b = ItemById("B");
    // The point lies at -0.6, beyond the leftmost piece at -0.35, so all three pieces are to its
    // right.
    const Vector3 left = a->transform()->position() + Vector3{-0.6f, 0.f, 0.f};
    a->OnHit(10.f);
    // The point is set after the hit that damages and before the hit that kills, so the killing
    // hit uses the one already stored.
    a->SetExplosionPos(left);
    a->OnHit(25.f);
    // B dies from its first hit and never receives a point.
    b->OnHit(100.f);
    EXPECT_EQ(a->explosionForce->realExplosionPos, left);
    EXPECT_EQ(b->explosionForce->realExplosionPos, Vector3::zero())
        << "no point given: the blast comes from the item itself and nothing is stored";
    // The bodies are released at death, but they gain speed and move only when physics is stepped.
    StepSeconds(0.1f);
    for (auto& rb : a->explosionForce->rigidbodies) {
        EXPECT_FALSE(rb->isKinematic());
        EXPECT_TRUE(rb->useGravity());
    }
    // Pushed away from the left point: the piece nearest to it flies right.
    Rigidbody* nearest = a->explosionForce->rigidbodies[0].Get();
    EXPECT_GT(nearest->velocity().x, 0.f);
    // The piece started 0.35 left of the item's centre, so a larger x means it has really moved
    // right.
    EXPECT_GT(nearest->transform()->position().x, a->transform()->position().x - 0.35f);
    // From B's centre the outer pieces fly outwards both ways.
    EXPECT_LT(b->explosionForce->rigidbodies[0]->velocity().x, 0.f);
    // Pieces 0 and 2 start at -0.35 and 0.35, on either side of the centre, so the same blast
    // drives them in opposite directions.
    EXPECT_GT(b->explosionForce->rigidbodies[2]->velocity().x, 0.f);
}

TEST_F(ItemTest, ASinglePieceItemPlaysItsBreakEffectFlattensAndDropsItsPiece) {
    LoadZone(ItemJson("Vase", 1, "Type_1", 1, R"(, "soundItem": "SFX_GlassBreak")", "[2, 1.5, 4]"));
    Item* vase = ItemById("Vase");
    // Three different scale values make a mixed-up axis visible: (2, 3, 4) becomes (2, 0.02, 3),
    // with the old y ending up in z and the old z dropped.
    vase->transform()->SetLocalScale({2.f, 3.f, 4.f});
    EXPECT_TRUE(vase->IsVFX());
    EXPECT_EQ(vase->VfxPrefab.Get(), table_->vfx_Break.Get());
    Rigidbody* piece = vase->explosionForce->rigidbodies[0].Get();
    vase->OnHit(30.f);
    EXPECT_EQ(vase->transform()->localScale(), (Vector3{2.f, 0.02f, 3.f})) << "(old x, 0.02, old y)";
    EXPECT_FALSE(piece->isKinematic());
    EXPECT_TRUE(piece->useGravity());
    std::vector<GameObject*> effects;
    // The kit makes LazyPooling the holder of effects, so its children are the effects spawned so
    // far, and one death must give exactly one.
    for (size_t i = 0; i < GameObject::Find("LazyPooling")->transform()->childCount(); ++i)
        effects.push_back(GameObject::Find("LazyPooling")->transform()->GetChild(i)->gameObject());
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_TRUE(effects[0]->activeSelf());
    // The effect appears at the vase's own position, although its template was loaded without one.
    EXPECT_EQ(effects[0]->transform()->position(), (Vector3{2.f, 1.5f, 4.f}));
    const float y = piece->transform()->position().y;
    // The vase stands at y = 1.5 with no floor in the kit, so nothing stops the fall.
    StepSeconds(0.3f);
    EXPECT_LT(piece->transform()->position().y, y) << "the piece falls";
}

TEST_F(ItemTest, ThePiecesLoseTheirBodiesFiveSecondsAfterTheDeathAndStayWhereTheyLie) {
    LoadZone(ItemJson("A", 1, "Type_1", 3));
    Item* a = ItemById("A");
    std::vector<GameObject*> pieces;
    // The objects are remembered instead of the bodies, since the bodies are what disappears.
    for (auto& rb : a->explosionForce->rigidbodies) pieces.push_back(rb->gameObject());
    a->OnHit(30.f);
    // The two steps bracket the limit: bodies are still there at 4.9 s and gone at 5.1 s.
    StepSeconds(4.9f);
    for (GameObject* p : pieces) EXPECT_TRUE(p->GetComponent<Rigidbody>());
    StepSeconds(0.2f);
    std::vector<Vector3> resting;
    for (GameObject* p : pieces) {
        EXPECT_FALSE(p->GetComponent<Rigidbody>());
        resting.push_back(p->transform()->position());
    }
    // With its body gone a piece is no longer moved by physics, so a further second must leave the
    // position exactly the same.
    StepSeconds(1.f);
    for (size_t i = 0; i < pieces.size(); ++i) EXPECT_EQ(pieces[i]->transform()->position(), resting[i]);
}

TEST_F(ItemTest, PiecesNamedHInactiveChildrenAndTheItemsOwnObjectGetNoBody) {
    // Each child tests one rule: "h" is skipped for its name, Off because it is inactive and
    // NoCollider because it has nothing to collide with. Mesh and its child Deep show that the
    // search goes below the direct children, and Own brings a body already.
    LoadZone(R"({"id": "A", "name": "A", "position": [0, 0.5, 4], "isStatic": true,
        "components": [{"type": "BoxCollider"}, {"type": "Item", "level": 1, "itemTier": "Type_1"}],
        "children": [
          {"name": "h", "components": [{"type": "BoxCollider"}]},
          {"name": "Off", "active": false, "components": [{"type": "BoxCollider"}]},
          {"name": "NoCollider"},
          {"name": "Mesh", "isStatic": true, "components": [{"type": "MeshCollider", "convex": false}],
           "children": [{"name": "Deep", "components": [{"type": "SphereCollider"}]}]},
          {"name": "Own", "isStatic": true, "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"}]}]})");
    Item* a = ItemById("A");
    std::vector<std::string> names;
    for (auto& rb : a->explosionForce->rigidbodies) names.push_back(rb->gameObject()->name());
    // The order is depth first: Deep follows its parent Mesh and comes before Mesh's sibling Own.
    EXPECT_EQ(names, (std::vector<std::string>{"Mesh", "Deep", "Own"}));
    EXPECT_FALSE(a->gameObject()->isStatic());
    GameObject* mesh = a->transform()->Find("Mesh")->gameObject();
    EXPECT_FALSE(mesh->isStatic());
    // The collider was authored with convex off, so set-up must have switched it on.
    EXPECT_TRUE(mesh->GetComponent<MeshCollider>()->convex());
    EXPECT_FALSE(a->transform()->Find("Own")->gameObject()->isStatic()) << "its own body was replaced by a held one";
    EXPECT_FALSE(a->IsVFX());
}

TEST_F(ItemTest, ZonesCountEachDeathOnceEvenWhenSetUpTwice) {
    ItemInZone* zone = LoadZone(ItemJson("A", 1, "Type_1", 2) + "," + ItemJson("B", 1, "Type_1", 2, "", "[3, 0.5, 4]"));
    int deaths = 0;
    zone->OnItemInZoneDie.Add([&deaths] { ++deaths; });
    // GameSupport is loaded after the zone is already set up, and A's death must still be counted
    // once.
    LoadOne(R"({"objects": [{"name": "GameSupport", "components": [{"type": "GameSupport"}]}]})");
    EXPECT_EQ(log().Count("Item -> OnHit"), 0);
    ItemById("A")->OnHit(30.f);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(zone->GetSumItemDestroyed(), 1);
    // Setting the zone up again must not add a second listener to B or list the items twice: the
    // deaths then reach 2, not 3, and the sum stays 2.
    zone->InitializeItems();
    ItemById("B")->OnHit(30.f);
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(zone->GetSumItem(), 2);
}

TEST_F(ItemTest, BreakSoundsComeFromTheirFamilyAndAnUnknownFamilyWarns) {
    struct Case {
        SoundItem family;
        std::vector<std::string> clips;
    };
    const Case cases[] = {
        {SoundItem::SFX_ObjectsBreak, {"SFX_ObjectsBreak1", "SFX_ObjectsBreak2", "SFX_ObjectsBreak3"}},
        {SoundItem::SFX_WoodBreak, {"SFX_WoodBreak1", "SFX_WoodBreak2"}},
        {SoundItem::SFX_GlassBreak, {"SFX_GlassBreak1", "SFX_GlassBreak2", "SFX_GlassBreak3"}},
        {SoundItem::SFX_ConcreteBreak, {"SFX_ConcreteBreak1", "SFX_ConcreteBreak2", "SFX_ConcreteBreak3"}},
        {SoundItem::SFX_MetalBreak, {"SFX_MetalBreak1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.family));
        std::vector<std::string> seen;
        // The clip is drawn at random, so the draw is repeated until every variant can be
        // expected. With three equally likely clips, the chance that one is missing after 40 draws
        // is below one in a million.
        for (int i = 0; i < 40; ++i) {
            AudioSystem::Current().recorder()->Clear();
            Item::PlaySound(c.family);
            auto starts = SoundStarts();
            ASSERT_EQ(starts.size(), 1u);
            EXPECT_NE(std::find(c.clips.begin(), c.clips.end(), starts[0]), c.clips.end()) << starts[0];
            if (std::find(seen.begin(), seen.end(), starts[0]) == seen.end()) seen.push_back(starts[0]);
            StepSeconds(0.1f);  // past the sound manager's repeat guard
        }
        EXPECT_EQ(seen.size(), c.clips.size()) << "every sound of the family comes up";
    }
    AudioSystem::Current().recorder()->Clear();
    // The value 9 matches no family, so no sound starts and a message is logged instead of a
    // default clip being chosen.
    Item::PlaySound(static_cast<SoundItem>(9));
    EXPECT_TRUE(SoundStarts().empty());
    EXPECT_TRUE(log().Contains("SoundItem not recognized"));
}

TEST_F(ItemTest, SetDataAndTheHealthPropertyRaiseTheHealthChange) {
    LoadZone(ItemJson("A", 1, "Type_1", 2));
    Item* a = ItemById("A");
    std::vector<std::string> seen;
    a->OnCurrentHealthChange.Add([&seen](float v, float full) { seen.push_back(std::to_string(int(v)) + "/" + std::to_string(int(full))); });
    // SetData sets full and current health together, so it reports 50/50; the later change touches
    // only the current value and reports 20/50.
    a->SetData(50.f, 7, TalkType{});
    a->SetCurrentHealth(20.f);
    EXPECT_EQ(a->Exp(), 7);
    EXPECT_EQ(seen, (std::vector<std::string>{"50/50", "20/50"}));
}

TEST_F(ItemTest, TheCacheFindsAnItemByItsOwnColliderAndKeepsTheFirstAnswer) {
    LoadZone(ItemJson("A", 1, "Type_1", 2));
    Item* a = ItemById("A");
    Collider* own = a->objectCollider.Get();
    Collider* piece = a->explosionForce->rigidbodies[0]->gameObject()->GetComponent<Collider>();
    EXPECT_EQ(Cache::GetItem(own), a);
    // This look-up finds nothing, and that empty answer is remembered as well, which the check
    // after AddComponent relies on.
    EXPECT_EQ(Cache::GetItem(piece), nullptr) << "a piece is not the item";
    EXPECT_EQ(Cache::GetIHit(own), static_cast<IHit*>(a));
    piece->gameObject()->AddComponent<Item>();
    EXPECT_EQ(Cache::GetItem(piece), nullptr) << "the first answer stays";
    // Only the Item component is destroyed, so its collider is still a valid key. The cached entry
    // must then read as null and not return a pointer to the dead item.
    Object::DestroyImmediate(a);
    EXPECT_EQ(Cache::GetItem(own), nullptr) << "a destroyed item reads as null";
    EXPECT_EQ(Cache::GetItem(nullptr), nullptr);
}

}  // namespace

/*
 * Tests groups of zone objects that are switched together, by a level event or by the cat's
 * distance, and the sign on a locked area. The objects come from small JSON scenes in which "#id"
 * refers to another object of the same text. A level group stores a key when it switches on, and
 * that key decides how later groups of the same name start. The distance group is tested by moving
 * the cat and stepping around its check interval.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/WorldText.h"
#include "gameplay/zones/ActiveObjectInZoneByLevel.h"
#include "gameplay/zones/DisableObjectInZoneByDistance.h"
#include "gameplay/zones/UnlockWallZone.h"
#include "ZoneKit.h"

using namespace engine;

namespace zonetest {
namespace {

class ObjectGroupsTest : public ZoneTownTest {
protected:
    // A group of two objects on an object named `name`, switched on at `level` of the test's event.
    ActiveObjectInZoneByLevel* LevelGroup(const std::string& name, int level) {
        // Loaded inactive, so that the event channel and the listener can be attached before the
        // group starts; a group that finds its key stored raises its event as it starts, and a
        // later listener would miss that. The doubled braces are fmt's way to write single ones.
        GameObject* go = LoadOne(fmt::format(R"({{ "objects": [ {{ "name": "{}", "active": false,
            "components": [ {{ "type": "ActiveObjectInZoneByLevel", "level": {}, "objects": ["#a", "#b"] }} ],
            "children": [ {{ "id": "a", "name": "A" }}, {{ "id": "b", "name": "B" }} ] }} ] }})",
                                             name, level));
        auto* group = go->GetComponent<ActiveObjectInZoneByLevel>();
        group->OnLevelUp = level_;
        group->OnObjectActive.AddListener([this] { ++activeRaised_; });
        go->SetActive(true);
        Step();
        return group;
    }
    // A missing object fails the check for on and for off alike, so a false result does not mean
    // that the group is in the opposite state.
    static bool AllOn(ObjectInZone* group, bool on) {
        for (auto& o : group->objects)
            if (!o || o->activeSelf() != on) return false;
        return true;
    }
    int activeRaised_ = 0;
};

TEST_F(ObjectGroupsTest, ALevelGroupIsOffUntilItsLevelThenOnForGoodUnderItsKey) {
    ActiveObjectInZoneByLevel* group = LevelGroup("Banners", 3);
    // The key is a fixed prefix followed directly by the object's name, with no separator.
    EXPECT_EQ(group->Key(), "Active_Object_In_ZoneBanners");
    EXPECT_TRUE(AllOn(group, false));
    EXPECT_EQ(activeRaised_, 0);
    // Another level leaves the objects off and stores nothing, so a later start would still find
    // the group locked.
    level_->RaiseEvent(2);
    EXPECT_TRUE(AllOn(group, false)) << "another level";
    EXPECT_FALSE(Prefs::HasKey(group->Key()));
    level_->RaiseEvent(3);
    EXPECT_TRUE(AllOn(group, true));
    EXPECT_EQ(activeRaised_, 1);
    EXPECT_EQ(Prefs::GetInt(group->Key(), 0), 1);

    // Key stored: on, and its event raised, at every start; its level event is then ignored.
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        // Reset for each start, so that the count of 1 below belongs to this group alone.
        activeRaised_ = 0;
        ActiveObjectInZoneByLevel* again = LevelGroup("Banners", 3);
        EXPECT_TRUE(AllOn(again, true));
        EXPECT_EQ(activeRaised_, 1);
        // Switched off by hand first: if the group still listened to the level event, its objects
        // would come back on.
        again->DisableAllObject();
        level_->RaiseEvent(3);
        EXPECT_TRUE(AllOn(again, false)) << "the level event is ignored";
        // Removed before the next round, so that each round starts with a fresh group and nothing
        // but the stored key carries over.
        Object::Destroy(again->gameObject());
        Step();
    }

    // A group on an object of the same name shares the key, whatever its level.
    activeRaised_ = 0;
    // Its level 9 was never raised; it is on because its name gives the key already stored for
    // Banners. Flags, with a key of its own, stays off.
    ActiveObjectInZoneByLevel* twin = LevelGroup("Banners", 9);
    EXPECT_TRUE(AllOn(twin, true));
    ActiveObjectInZoneByLevel* other = LevelGroup("Flags", 3);
    EXPECT_TRUE(AllOn(other, false));
}

TEST_F(ObjectGroupsTest, ADistanceGroupFollowsTheCatEveryIntervalAndRestsWithoutACat) {
    const Vector3 cat = CatAt();
    GameObject* go = LoadOne(fmt::format(R"({{ "objects": [ {{ "id": "ref", "name": "Lamps", "position": [{}, {}, {}],
        "components": [ {{ "type": "DisableObjectInZoneByDistance", "distanceReference": "#ref", "objects": ["#a"] }} ],
        "children": [ {{ "id": "a", "name": "Lamp" }} ] }} ] }})",
                                         cat.x + 10.f, cat.y, cat.z));
    auto* group = go->GetComponent<DisableObjectInZoneByDistance>();
    // The first check has already run by the end of loading, before any step. The reference stands
    // 10 units from the cat along x, exactly the default limit, and the limit itself still counts
    // as near.
    ASSERT_TRUE(group->isChecking);
    EXPECT_FLOAT_EQ(group->disableDistance, 10.f);
    EXPECT_TRUE(AllOn(group, true)) << "exactly at the distance: on";
    EXPECT_EQ(log().Count("10 - Checking distance"), 1);

    // Moving the cat away from the reference makes the distance 10.5, a number that also appears
    // in the log line and so identifies the new check.
    levels_->Player()->transform()->SetPosition(cat + Vector3{-0.5f, 0, 0});  // 10.5 away
    StepSeconds(0.9f);
    EXPECT_TRUE(AllOn(group, true)) << "not checked again before its interval";
    // 0.9 s and then 1.1 s after the move lie on both sides of the next check.
    StepSeconds(0.2f);
    EXPECT_TRUE(AllOn(group, false)) << "beyond: off";
    EXPECT_EQ(log().Count("10.5 - Checking distance"), 1);

    levels_->player = nullptr;  // no cat: the passes do nothing
    // Turned on by hand: a check still using the last distance of 10.5 would turn it off again.
    group->objects[0]->SetActive(true);
    const size_t lines = log().Count("10.5 - Checking distance");
    // Long enough for about two more checks; neither the object nor the log may change.
    StepSeconds(2.f);
    EXPECT_TRUE(AllOn(group, true));
    EXPECT_EQ(log().Count("10.5 - Checking distance"), lines);

    go->SetActive(false);
    EXPECT_FALSE(group->isChecking);
}

TEST_F(ObjectGroupsTest, TheLockedAreaSignNamesItsLevel) {
    GameObject* go = LoadOne(R"({ "objects": [ { "name": "Wall",
        "components": [ { "type": "UnlockWallZone", "level": 3, "levelText": "#text" } ],
        "children": [ { "id": "text", "name": "Text", "components": [ { "type": "WorldText" } ] } ] } ] })");
    // The text is written when the zone starts, so a step has to run first.
    Step();
    EXPECT_EQ(go->GetComponent<UnlockWallZone>()->levelText->text(), "UNLOCK LEVEL 3");
}

}  // namespace
}  // namespace zonetest

/*
 * Checks what a melee volume does to the targets inside it when it is switched on and off. The
 * fixture builds a small mover far from the town's own objects, gives it an inactive volume and
 * places two recording targets and a plain wall within reach. Tests call Active and Disable, step
 * a few frames so that overlaps are noticed, then compare the order of calls on each target, the
 * level text on the display and the pooled impact effects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UITestDriver.h"
#include "foundation/data/UserData.h"
#include "foundation/pools/LazyPooling.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/items/IHit.h"
#include "gameplay/skills/AttackArea.h"
#include "screens/display/GamePlayUI.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// An item-like target: a static trigger with no body that records what it is told.
class RecordingHit : public Behaviour, public IHit {
public:
    int levelRequired = 1;
    std::vector<std::string> calls;
    int GetLevelRequired() override { return levelRequired; }
    // The damage is cut to a whole number to keep the recorded text simple, so a fraction would
    // not show in a comparison.
    void OnHit(float damage) override { calls.push_back("OnHit " + std::to_string(static_cast<int>(damage))); }
    void SetExplosionPos(Vector3 p) override { calls.push_back("SetExplosionPos");
        explosion = p; }
    void ShowLevelRequired() override { calls.push_back("ShowLevelRequired"); }
    Vector3 explosion;
};

// The town as shipped (level table, display, effect pool) with a cat-like controller far from
// everything, carrying an inactive melee volume ahead of it.
class AttackAreaTest : public testing_support::EngineTest {
protected:
    // The volume's centre is (40, 1, 41.5) and its size 2, so it spans x 39 to 41 and z 40.5 to
    // 42.5. That holds the centres of both targets and the wall. The player's level of 3 lies
    // between the required 1 and 7, so one target can be broken and the other cannot.
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadScene("BaseScene"));
        Step(2);
        UserData::Ins()->level = 3;  // damage 20 in the town's table
        auto* cat = GameObject::Create("Mover");
        cat->transform()->SetPosition({40, 1, 40});
        cat->AddComponent<CharacterController>();
        auto* areaObj = GameObject::Create("AttackArea");
        areaObj->transform()->SetParent(cat->transform());
        areaObj->transform()->SetLocalPosition({0, 0, 1.5f});
        auto* box = areaObj->AddComponent<BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({2, 2, 2});
        area = areaObj->AddComponent<AttackArea>();
        area->vfx_Impact = Resources::Load<GameObject>("VFX/vfx_Impact");
        ASSERT_TRUE(area->vfx_Impact);
        areaObj->SetActive(false);
        easy = Target("Easy", {40.5f, 1, 41.5f}, 1);
        hard = Target("Hard", {39.5f, 1, 41.5f}, 7);
        wall = GameObject::Create("Wall");  // no IHit
        wall->transform()->SetPosition({40, 1, 42});
        wall->AddComponent<BoxCollider>()->SetIsTrigger(true);
        Step(2);
    }
    RecordingHit* Target(const char* name, Vector3 at, int level) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>()->SetIsTrigger(true);
        auto* hit = go->AddComponent<RecordingHit>();
        hit->levelRequired = level;
        return hit;
    }
    int ActiveImpacts() {
        int n = 0;
        Transform* holder = PelmarLib::LazyPooling::Instant()->VFX_Holder.Get();
        for (size_t i = 0; i < holder->childCount(); ++i) {
            GameObject* go = holder->GetChild(i)->gameObject();
            n += go->name().rfind("vfx_Impact", 0) == 0 && go->activeSelf();
        }
        return n;
    }
    GamePlayUI& hud() { return *UIManager::TryGetInstance()->GetUI<GamePlayUI>(); }

    AttackArea* area = nullptr;
    RecordingHit* easy = nullptr;
    RecordingHit* hard = nullptr;
    GameObject* wall = nullptr;
};

// Five frames of overlap must still give one hit, so the list holds just one pair of calls. After
// the volume has been off for two frames, the next activation adds a second pair, making four.
TEST_F(AttackAreaTest, EachActivationHitsEveryTargetInsideOnceInHitOrder) {
    EXPECT_TRUE(easy->calls.empty()) << "an inactive volume hits nothing";
    area->Active();
    Step(5);
    EXPECT_EQ(easy->calls, (std::vector<std::string>{"OnHit 20", "SetExplosionPos"}));
    EXPECT_EQ(easy->explosion, area->transform()->position());
    area->Disable();
    Step(2);
    area->Active();
    Step(2);
    EXPECT_EQ(easy->calls.size(), 4u) << "a new activation hits again, once";
}

TEST_F(AttackAreaTest, ATooHighTargetShowsItsLevelAndTheImpactStillPlays) {
    area->Active();
    Step(2);
    EXPECT_EQ(hard->calls, (std::vector<std::string>{"OnHit 20", "ShowLevelRequired"}));
    ASSERT_TRUE(hud().levelRequireText);
    // The target's own ShowLevelRequired only records the call, so this text must be written by
    // the attacking side from GetLevelRequired.
    EXPECT_EQ(hud().levelRequireText->text(), "LEVEL 7");
    EXPECT_TRUE(UITestDriver::IsActive(hud().levelRequireText->gameObject()));
    EXPECT_EQ(ActiveImpacts(), 2) << "one impact per target with an IHit; the wall gives none";
}

}  // namespace

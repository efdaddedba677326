/*
 * Checks how a cat's body is assembled and animated in the shipped town. Skins and hats come from
 * object pools; a skin holds two forms, the stored flag picks the one that shows, and that form
 * carries the head, hat, material and animator the tests inspect. The fixture stores the clothes
 * first, StartTown then loads the scene, and DressedCat has to come after it because it reads
 * UserData and the pools. Other tests cover trigger filtering, the level-up cat, clip callbacks,
 * the catalogue's prefabs and a headless run of the game.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/animation/AnimatorSystem.h"
#include "engine/content/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PrefsStore.h"
#include "foundation/data/UserData.h"
#include "foundation/pools/SimplePool.h"
#include "gameplay/character/Character.h"
#include "gameplay/character/EventHandle.h"
#include "gameplay/character/LevelUpSkin.h"
#include "support/EngineFixture.h"
#include "support/GameRun.h"

using namespace engine;
using CatUtilities::CatSkinType;
using CatUtilities::HatType;

namespace {

// The town as the game ships it, with stored clothes and form, and a cat dressed from its pools.
class CatBodyTest : public testing_support::EngineTest {
protected:
    // Members rather than constants, so that a derived fixture can change them in its constructor
    // before PrepareData writes them out.
    int storedSkin = 41;  // Skin_1
    int storedHat = 15;   // HAT_2
    int storedTwoFoot = 1;

    void PrepareData(const std::filesystem::path& dataFolder) override {
        PrefsStore store(dataFolder);
        store.SetInt("PlayerSkin", storedSkin);
        store.SetInt("PlayerHat", storedHat);
        store.SetInt("Two_Foot", storedTwoFoot);
        store.SetInt("Has_Skin_Default", 1);  // past the first-run grant, which would equip the default skin
    }

    // Returns void because a gtest ASSERT leaves the function it stands in with a plain return.
    void StartTown() {
        ASSERT_TRUE(SceneManager::LoadScene("BaseScene"));
        Step();
        ASSERT_NE(UserData::Ins(), nullptr);
    }

    // Dressed as the cat is: ChangeSkin, then ChangeHat, with the stored clothes.
    Character* DressedCat() {
        GameObject* go = GameObject::Create("Cat");
        auto* cat = go->AddComponent<Character>();
        // The skin goes on first: the hat is hung on the head of the form that the skin shows, so
        // there is no head for it before that.
        cat->ChangeSkin(UserData::Ins()->playerSkin);
        cat->ChangeHat(UserData::Ins()->playerHat);
        return cat;
    }

    static PlayerState* Form(Character* c) { return c->currentSkin ? c->currentSkin->CurrentPlayerState() : nullptr; }
    // Any missing link, from the form to its Anim to the animator, gives null, so a test can
    // assert on the result instead of crashing on the way to it.
    static Animator* FormAnimator(PlayerState* f) { return f && f->anim ? f->anim->animator.Get() : nullptr; }
    // The active hats under a head.
    static std::vector<Hat*> HatsOn(Transform* head) {
        std::vector<Hat*> out;
        // Only direct children of the head count. The check reads the hat's own active flag and
        // not that of its parents, so a hat on a hidden form is still found.
        for (size_t i = 0; i < head->childCount(); ++i)
            if (Hat* h = head->GetChild(i)->gameObject()->GetComponent<Hat>())
                if (h->gameObject()->activeSelf()) out.push_back(h);
        return out;
    }
};

TEST_F(CatBodyTest, TheStoredClothesAndFormDressTheCatFromThePools) {
    StartTown();
    Character* cat = DressedCat();
    Skin* skin = cat->currentSkin.Get();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->poolType, PoolType::Skin_1);
    EXPECT_EQ(skin->transform()->parent(), cat->transform());
    PlayerState* form = Form(cat);
    ASSERT_NE(form, nullptr);
    // The stored flag is 1, so playerStates[1], the two-foot form, must show while playerStates[0]
    // is switched off.
    EXPECT_EQ(form, skin->playerStates[1].Get());
    EXPECT_TRUE(form->gameObject()->activeInHierarchy());
    EXPECT_FALSE(skin->playerStates[0]->gameObject()->activeSelf());
    auto hats = HatsOn(form->head.Get());
    ASSERT_EQ(hats.size(), 1u);
    EXPECT_EQ(hats[0]->poolType, PoolType::HAT_2);
    // The form's own reference and the hierarchy must agree, since taking the hat off later works
    // from what the form remembers.
    EXPECT_EQ(form->currentHat.Get(), hats[0]);
    ASSERT_NE(form->catSkin->sharedMaterial(), nullptr);
    EXPECT_EQ(form->catSkin->sharedMaterial()->name(), "Skin_1");
    // The animator is given a frame to enter its first state before that state is read.
    Step();
    ASSERT_NE(FormAnimator(form), nullptr);
    EXPECT_TRUE(FormAnimator(form)->IsInState("idle"));
    EXPECT_EQ(skin->GetThrowFlamePoint(), form->throwFlamePoint.Get());
    EXPECT_NE(skin->GetLazePointLeftEye(), nullptr);
    EXPECT_NE(skin->GetLazePointLeftEye(), skin->GetLazePointRightEye());
    EXPECT_EQ(log().CountAtLevel(LogLevel::Error), 0);
}

TEST_F(CatBodyTest, ATriggerFiresOnlyWhenItDiffersFromTheLastOne) {
    // Repeats are judged against the last name alone, not against all names used so far: run,
    // idle, run sets three triggers, while idle three times sets one.
    struct Case {
        std::vector<std::string> names;
        int sets;
    } cases[] = {
        {{"run", "run"}, 1},
        {{"run", "idle", "run"}, 3},
        {{"idle", "idle", "idle"}, 1},
    };
    StartTown();
    Character* cat = DressedCat();
    auto& rec = AnimatorSystem::Current().StartRecording();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.names));
        // Forgets the name the previous case ended on. Without it the second case would start with
        // the "run" that the first one left behind, and count 2 sets instead of 3.
        cat->ResetAnim();
        rec.Clear();
        for (auto& n : c.names) cat->ChangeAnim(n);
        EXPECT_EQ(rec.Count(AnimatorRecordKind::TriggerSet), c.sets);
        EXPECT_EQ(Form(cat)->anim->currentAnim, c.names.back());
        Step(2);
    }
}

TEST_F(CatBodyTest, ResetAnimLetsTheSameNameFireAgainAlsoAfterADelay) {
    StartTown();
    Character* cat = DressedCat();
    auto& rec = AnimatorSystem::Current().StartRecording();
    Anim* anim = Form(cat)->anim.Get();
    anim->ChangeAnim("run");
    anim->ResetAnimAfterSecond(0.5f);
    // 0.4 s is still short of the 0.5 s delay, so the repeated "run" is swallowed and the count
    // stays at 1.
    StepSeconds(0.4f);
    anim->ChangeAnim("run");
    EXPECT_EQ(rec.Count(AnimatorRecordKind::TriggerSet, "run"), 1);
    // Now 0.6 s have passed in all, so the delayed reset has emptied the name and the next "run"
    // counts as new.
    StepSeconds(0.2f);
    EXPECT_EQ(anim->currentAnim, "");
    anim->ChangeAnim("run");
    EXPECT_EQ(rec.Count(AnimatorRecordKind::TriggerSet, "run"), 2);
}

TEST_F(CatBodyTest, NoHatTakesTheWornHatOffAndPutsNothingOn) {
    StartTown();
    Character* cat = DressedCat();
    PlayerState* form = Form(cat);
    // Fetched before the change, because the form drops its reference when the hat comes off.
    Hat* worn = form->currentHat.Get();
    ASSERT_NE(worn, nullptr);
    cat->ChangeHat(HatType::HAT_None);
    EXPECT_TRUE(HatsOn(form->head.Get()).empty());
    EXPECT_FALSE(worn->gameObject()->activeSelf());
    EXPECT_NE(worn->transform()->parent(), form->head.Get());  // back under its pool
    EXPECT_EQ(form->currentHat.Get(), nullptr);
}

TEST_F(CatBodyTest, AFormThatCannotChangeKeepsWhatItWears) {
    StartTown();
    Character* cat = DressedCat();
    PlayerState* form = Form(cat);
    form->isCanChange = false;
    // Tries both a swap and a removal, as each has to respect the flag; HAT_2 stays on through
    // both.
    for (HatType h : {HatType::HAT_1, HatType::HAT_None}) {
        cat->ChangeHat(h);
        auto hats = HatsOn(form->head.Get());
        ASSERT_EQ(hats.size(), 1u);
        EXPECT_EQ(hats[0]->poolType, PoolType::HAT_2);
    }
}

TEST_F(CatBodyTest, AHatTakenOffIsNotTakenFromItsNextWearer) {
    StartTown();
    Character* cat = DressedCat();
    Hat* hat = Form(cat)->currentHat.Get();
    // Puts the hat back in its pool, which is what lets the second cat receive the very same
    // object.
    cat->ChangeHat(HatType::HAT_None);
    Character* other = DressedCat();  // the pool hands the same hat to the other cat
    ASSERT_EQ(Form(other)->currentHat.Get(), hat);
    // The first cat wears nothing now, so this call must do nothing. A form that still remembered
    // the hat would pull it off the other cat's head.
    cat->ChangeHat(HatType::HAT_None);
    EXPECT_TRUE(hat->gameObject()->activeSelf());
    EXPECT_EQ(hat->transform()->parent(), Form(other)->head.Get());
}

TEST_F(CatBodyTest, RedressingWithTheSameSkinTakesTheSameModelAndShowsTheStoredForm) {
    StartTown();
    Character* cat = DressedCat();
    Skin* skin = cat->currentSkin.Get();
    // Held on to so that the form that gets hidden can be examined after the redress.
    PlayerState* twoFoot = skin->playerStates[1].Get();
    // Changes the live user data and not the store; ChangeSkin looks at this flag to pick the
    // form, so index 0 shows next.
    UserData::Ins()->isTwoFoot = false;
    cat->ChangeSkin(CatSkinType::Skin_1);
    cat->ChangeHat(HatType::HAT_1);
    // The same object comes back, which also means that twoFoot still points into the skin being
    // worn.
    EXPECT_EQ(cat->currentSkin.Get(), skin);
    PlayerState* form = Form(cat);
    EXPECT_EQ(form, skin->playerStates[0].Get());
    EXPECT_TRUE(form->gameObject()->activeInHierarchy());
    EXPECT_FALSE(twoFoot->gameObject()->activeSelf());
    auto hats = HatsOn(form->head.Get());
    ASSERT_EQ(hats.size(), 1u);
    EXPECT_EQ(hats[0]->poolType, PoolType::HAT_1);
    // Kept as designed: the hidden form still carries the hat it wore.
    ASSERT_EQ(HatsOn(twoFoot->head.Get()).size(), 1u);
    Step();
    EXPECT_TRUE(FormAnimator(form)->IsInState("idle"));
}

TEST_F(CatBodyTest, TheLevelUpCatShowsTheTwoFootFormAndLevelsUpWhateverTheStoredForm) {
    StartTown();
    // The level-up cat must come out the same for both values, so index 1 is expected even when
    // the flag is false.
    for (bool twoFoot : {false, true}) {
        SCOPED_TRACE(twoFoot ? "two-foot" : "four-foot");
        UserData::Ins()->isTwoFoot = twoFoot;
        auto* cat = SimplePool::Spawn<LevelUpSkin>(PoolType::LevelUp_Cat, Vector3{2, 0, 3}, Quaternion::identity());
        ASSERT_NE(cat, nullptr);
        // Spawning alone does not dress the cat; OnInit reads the stored clothes, puts them on and
        // starts the level-up animation.
        cat->OnInit();
        EXPECT_EQ(cat->catSkinType, CatSkinType::Skin_1);
        EXPECT_EQ(cat->hatType, HatType::HAT_2);
        PlayerState* form = Form(cat);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form, cat->currentSkin->playerStates[1].Get());
        EXPECT_TRUE(form->gameObject()->activeInHierarchy());
        EXPECT_EQ(HatsOn(form->head.Get()).size(), 1u);
        Step();
        EXPECT_TRUE(FormAnimator(form)->IsInState("levelUp"));
        // Hands the cat back before the next round, so that the two rounds do not have two
        // level-up cats standing in one place.
        cat->OnDespawn();
        Step();
    }
}

TEST_F(CatBodyTest, TheLevelUpEffectPlaysAtTheCatAndHidesItself) {
    StartTown();
    auto* cat = SimplePool::Spawn<LevelUpSkin>(PoolType::LevelUp_Cat, Vector3{2, 0, 3}, Quaternion::identity());
    ASSERT_NE(cat, nullptr);
    cat->OnInit();
    GameObject* holder = GameObject::Find("VFX_Holder");
    ASSERT_NE(holder, nullptr);
    // The town's cat has played its own start effect there too.
    GameObject* vfx = nullptr;
    for (size_t i = 0; i < holder->transform()->childCount(); ++i) {
        GameObject* go = holder->transform()->GetChild(i)->gameObject();
        // With a start position of 0, rfind can match only at the very beginning, so this is a
        // prefix test that also accepts a clone suffix after the name.
        if (go->name().rfind("vfx_LevelUp", 0) == 0) {
            // vfx must still be null here, so a second match under the holder fails the test.
            ASSERT_EQ(vfx, nullptr) << "one level-up effect";
            vfx = go;
        }
    }
    ASSERT_NE(vfx, nullptr);
    EXPECT_TRUE(vfx->activeSelf());
    EXPECT_NEAR((vfx->transform()->position() - Vector3{2, 0, 3}).magnitude(), 0.f, 1e-4f);
    // Long enough for the effect to end; it must switch itself off, as nothing in the test does
    // so.
    StepSeconds(3.f);
    EXPECT_FALSE(vfx->activeSelf());
}

TEST_F(CatBodyTest, ALevelUpCatWithoutItsEffectSaysSoAndStillDresses) {
    StartTown();
    auto* cat = SimplePool::Spawn<LevelUpSkin>(PoolType::LevelUp_Cat, Vector3::zero(), Quaternion::identity());
    ASSERT_NE(cat, nullptr);
    // Cleared on the spawned copy before OnInit, which is where the effect would be played.
    cat->vfx_LevelUp = nullptr;
    cat->OnInit();
    EXPECT_TRUE(log().Contains("LevelUpSkin 'LevelUp_Cat(Clone)': vfx_LevelUp is not set"));
    ASSERT_NE(Form(cat), nullptr);
    // Despite the missing effect, dressing must carry on to the two-foot form.
    EXPECT_EQ(Form(cat), cat->currentSkin->playerStates[1].Get());
}

TEST_F(CatBodyTest, TheAttackClipCallsTheEventCallbackOncePerPlay) {
    StartTown();
    Character* cat = DressedCat();
    PlayerState* form = Form(cat);
    auto* handle = form->GetComponent<EventHandle>();
    ASSERT_NE(handle, nullptr);
    std::vector<std::string> calls;
    // The clip's event arrives here with a name, and the list keeps one entry for each call, so
    // double firing would show.
    handle->Callback.Add([&](std::string name) { calls.push_back(name); });
    for (int play = 1; play <= 2; ++play) {
        SCOPED_TRACE(play);
        cat->ChangeAnim("attack");
        Step();
        EXPECT_TRUE(FormAnimator(form)->IsInState("attack"));
        // A second lets the clip run through its event and fall back to idle without another
        // trigger.
        StepSeconds(1.f);
        EXPECT_TRUE(FormAnimator(form)->IsInState("idle"));  // left by its exit
        // Builds a list of "attack" repeated play times: one entry after the first play, two after
        // the second.
        EXPECT_EQ(calls, std::vector<std::string>(play, "attack"));
        // The animator is back in idle by itself, but the last trigger name is still "attack".
        // Changing the name here keeps the second play from being dropped as a repeat.
        cat->ChangeAnim("idle");
    }
}

TEST_F(CatBodyTest, TheSkillClipFollowsTheSkillIndex) {
    StartTown();
    Character* cat = DressedCat();
    // The index is set before the trigger, so it is already in place when the animator moves into
    // the skill state.
    Form(cat)->ChangeIntValue("skillIndex", 3);
    cat->ChangeAnim("skill");
    Step();
    Animator* a = FormAnimator(Form(cat));
    EXPECT_TRUE(a->IsInState("skill"));
    EXPECT_EQ(a->GetInteger("skillIndex"), 3);
}

// Every skin and hat of the catalogue has a model under "Pool" made as the body expects.
TEST_F(CatBodyTest, EverySkinAndHatHasAWellFormedModel) {
    StartTown();
    auto* data = Resources::Load<CatSkinData>("CatSkinData");
    ASSERT_NE(data, nullptr);
    ASSERT_GE(data->materials.size(), 56u);
    // Collects each material's colour as text, to find out at the end whether two skins look
    // alike.
    std::set<std::string> colours;
    for (CatSkinType t : EnumValues<CatSkinType>()) {
        SCOPED_TRACE(EnumName(t));
        // Skin and pool enums share their numeric values, so a plain cast leads from a skin to its
        // pool; a new skin needs the same number in both.
        auto poolType = static_cast<PoolType>(static_cast<int>(t));
        // Looks at the prefab itself without spawning it. The cast gives null if the pool's prefab
        // is of another type.
        auto* skin = dynamic_cast<Skin*>(SimplePool::GetPrefabByType(poolType));
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(skin->poolType, poolType);
        // Other tests index playerStates with 0 and 1, so there must be exactly two forms.
        ASSERT_EQ(skin->playerStates.size(), 2u);
        for (auto& ref : skin->playerStates) {
            PlayerState* f = ref.Get();
            ASSERT_NE(f, nullptr);
            EXPECT_TRUE(f->isCanChange);
            EXPECT_TRUE(f->catSkinData && f->catSkin && f->anim && f->head && f->throwFlamePoint &&
                        f->lazePointLeftEye && f->lazePointRightEye);
            ASSERT_NE(f->GetComponent<EventHandle>(), nullptr);
            ASSERT_NE(FormAnimator(f), nullptr);
            // The animator has to sit on the form's own object, beside the EventHandle checked
            // above, and not on a child.
            EXPECT_EQ(FormAnimator(f)->gameObject(), f->gameObject());
            ASSERT_TRUE(f->catSkin->sharedMaterial());
            EXPECT_EQ(f->catSkin->sharedMaterial()->name(), EnumName(t));
        }
        Material* m = data->GetCatSkin(t);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->name(), EnumName(t));
        EXPECT_TRUE(m->hasColor);
        // Rounded to three decimals, so colours that differ by less than that may fall together
        // and count as one.
        colours.insert(fmt::format("{:.3f},{:.3f},{:.3f}", m->color.r, m->color.g, m->color.b));
    }
    // The set drops duplicates, so it matches the number of skins only if no two share a colour.
    EXPECT_EQ(colours.size(), EnumValues<CatSkinType>().size());
    for (HatType h : EnumValues<HatType>()) {
        // This value means a bare head, so no prefab is looked up for it.
        if (h == HatType::HAT_None) continue;
        SCOPED_TRACE(EnumName(h));
        auto poolType = static_cast<PoolType>(static_cast<int>(h));
        auto* hat = dynamic_cast<Hat*>(SimplePool::GetPrefabByType(poolType));
        ASSERT_NE(hat, nullptr);
        EXPECT_EQ(hat->poolType, poolType);
    }
    EXPECT_EQ(log().CountAtLevel(LogLevel::Error), 0);
}

// Runs the game through RunGame instead of the fixture, with an empty data folder, and judges it
// by its exit code and printed output.
TEST(CatBodyRun, TheTownRunsHeadlessWithItsBodyPools) {
    testing_support::TempFolder data;
    auto r = testing_support::RunGame("--headless --scene BaseScene --frames 120 --data-dir " +
                                      testing_support::Quote(data.path().string()));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
    EXPECT_NE(r.Summary().find("scene=BaseScene"), std::string::npos) << r.output;
}

}  // namespace

namespace {

class FourFootCatBodyTest : public CatBodyTest {
protected:
    // gtest constructs the fixture before SetUp runs, so the new value is there when the
    // preferences are written.
    FourFootCatBodyTest() { storedTwoFoot = 0; }
};

TEST_F(FourFootCatBodyTest, AStoredFourFootFormStillGivesATwoFootLevelUpCat) {
    StartTown();
    EXPECT_FALSE(UserData::Ins()->isTwoFoot);
    Character* player = DressedCat();
    // The player's cat follows the stored 0 and shows index 0; the level-up cat below still has to
    // show index 1.
    EXPECT_EQ(Form(player), player->currentSkin->playerStates[0].Get());
    auto* cat = SimplePool::Spawn<LevelUpSkin>(PoolType::LevelUp_Cat, Vector3::zero(), Quaternion::identity());
    ASSERT_NE(cat, nullptr);
    cat->OnInit();
    PlayerState* form = Form(cat);
    ASSERT_EQ(form, cat->currentSkin->playerStates[1].Get());
    EXPECT_TRUE(form->gameObject()->activeInHierarchy());
    Step();
    EXPECT_TRUE(FormAnimator(form)->IsInState("levelUp"));
}

}  // namespace

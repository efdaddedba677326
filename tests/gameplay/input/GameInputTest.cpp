/*
 * Checks the generated-style input wrapper at three levels: the action and binding tables it is
 * built from, the bookkeeping of callback receivers, and the calls it forwards to its asset. The
 * tables are compared row by row in order, so adding or moving an action or binding means changing
 * the expected rows too. Receiver tests count subscriptions on the actions themselves, then press
 * a key and step a frame to see who is called.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "gameplay/input/GameInput.h"
#include "support/EngineFixture.h"

using namespace engine;
using GameInputSpace::GameInput;

namespace {

// Logs calls as text in arrival order. Move and Fire also record the phase, which lets a test tell
// the started, performed and canceled callbacks of one press apart.
class Receiver : public GameInput::IGamePlayActions {
public:
    std::vector<std::string> calls;
    void OnMove(const GameInput::CallbackContext& c) override { calls.push_back(std::string("Move ") + EnumName(c.phase())); }
    void OnFire(const GameInput::CallbackContext& c) override { calls.push_back(std::string("Fire ") + EnumName(c.phase())); }
    void OnJump(const GameInput::CallbackContext&) override { calls.push_back("Jump"); }
    void OnLook(const GameInput::CallbackContext&) override { calls.push_back("Look"); }
    void OnSwitch(const GameInput::CallbackContext&) override { calls.push_back("Switch"); }
    void OnUseSkill(const GameInput::CallbackContext&) override { calls.push_back("UseSkill"); }
};

class GameInputTest : public testing_support::EngineTest {
protected:
    // Adds up the handlers on the three phase events of each action. One receiver listens to all
    // three phases of six actions, so it accounts for 3 * 6 = 18.
    size_t Subscriptions(GameInput& g) {
        size_t n = 0;
        for (auto* a : g) n += a->started.Count() + a->performed.Count() + a->canceled.Count();
        return n;
    }
};

TEST_F(GameInputTest, DescriptionGivesTheGamePlayMap) {
    GameInput g;
    EXPECT_EQ(g.asset()->name(), "GameInput");
    ASSERT_EQ(g.asset()->actionMaps().size(), 1u);
    EXPECT_EQ(g.GamePlay().Get()->name(), "GamePlay");
    EXPECT_TRUE(g.controlSchemes().empty());

    struct ActionRow {
        const char* name;
        InputActionType type;
        const char* expected;
        bool initialStateCheck;
    };
    const ActionRow actions[] = {
        {"Move", InputActionType::Value, "Vector2", true},   {"Fire", InputActionType::Button, "Button", false},
        {"Jump", InputActionType::Button, "Button", false},  {"Look", InputActionType::Value, "Vector2", true},
        {"Switch", InputActionType::Button, "Button", false}, {"UseSkill", InputActionType::Button, "Button", false},
    };
    auto list = g.GamePlay().Get()->actions();
    // Has to stop the test on a mismatch, since the loop below indexes both lists with the same i.
    ASSERT_EQ(list.size(), std::size(actions));
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(actions[i].name);
        EXPECT_EQ(list[i]->name(), actions[i].name);
        EXPECT_EQ(list[i]->type(), actions[i].type);
        EXPECT_EQ(list[i]->expectedControlType(), actions[i].expected);
        EXPECT_EQ(list[i]->initialStateCheck(), actions[i].initialStateCheck);
    }
    EXPECT_EQ(g.GamePlay().Move(), list[0]);
    EXPECT_EQ(g.GamePlay().UseSkill(), list[5]);

    struct BindingRow {
        const char* action;
        const char* path;
        const char* name;
        bool composite, part;
    };
    // Order matters: the WASD composite comes first and its four direction parts follow it
    // directly. The header row has composite set and each part row has part set, never both.
    const BindingRow bindings[] = {
        {"Move", "<Gamepad>/leftStick", "", false, false}, {"Move", "2DVector", "WASD", true, false},
        {"Move", "<Keyboard>/w", "up", false, true},       {"Move", "<Keyboard>/s", "down", false, true},
        {"Move", "<Keyboard>/a", "left", false, true},     {"Move", "<Keyboard>/d", "right", false, true},
        {"Fire", "<Keyboard>/j", "", false, false},        {"Fire", "<Gamepad>/buttonEast", "", false, false},
        {"Jump", "<Keyboard>/space", "", false, false},    {"Jump", "<Gamepad>/buttonNorth", "", false, false},
        {"Look", "<Gamepad>/rightStick", "", false, false}, {"Switch", "<Gamepad>/buttonWest", "", false, false},
        {"Switch", "<Keyboard>/i", "", false, false},      {"UseSkill", "<Gamepad>/buttonSouth", "", false, false},
        {"UseSkill", "<Keyboard>/u", "", false, false},
    };
    auto all = g.bindings();
    ASSERT_EQ(all.size(), std::size(bindings));
    // Collects the ids of the map, its actions and its bindings in one set. A repeated id would be
    // stored once and leave the set smaller than 1 + 6 + 15 = 22.
    std::set<std::string> ids{g.GamePlay().Get()->id()};
    for (auto* a : g) ids.insert(a->id());
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(all[i].action, bindings[i].action);
        EXPECT_EQ(all[i].path, bindings[i].path);
        EXPECT_EQ(all[i].name, bindings[i].name);
        EXPECT_EQ(all[i].isComposite, bindings[i].composite);
        EXPECT_EQ(all[i].isPartOfComposite, bindings[i].part);
        EXPECT_TRUE(all[i].groups.empty() && all[i].processors.empty() && all[i].interactions.empty());
        ids.insert(all[i].id);
    }
    EXPECT_EQ(ids.size(), 1u + 6u + 15u) << "every id is present and unique";
    // A single empty id would still count as one distinct entry above, so it is ruled out
    // separately.
    EXPECT_FALSE(ids.count(""));
    EXPECT_EQ(log().CountAtLevel(LogLevel::Warning), 0);
}

TEST_F(GameInputTest, CallbackRegistrationKeepsEachReceiverOnce) {
    GameInput g;
    auto view = g.GamePlay();
    Receiver a, b;
    // A null receiver adds nothing: together with the repeated add of a, the total is still one
    // receiver's 18.
    view.AddCallbacks(nullptr);
    view.AddCallbacks(&a);
    view.AddCallbacks(&a);
    EXPECT_EQ(Subscriptions(g), 18u);
    view.AddCallbacks(&b);
    EXPECT_EQ(Subscriptions(g), 36u);
    view.RemoveCallbacks(&a);
    EXPECT_EQ(Subscriptions(g), 18u);
    view.RemoveCallbacks(&a);  // not registered: nothing happens
    EXPECT_EQ(Subscriptions(g), 18u);
    view.AddCallbacks(&a);
    // Set replaces the whole list, unlike Add: a and b were both registered (36), and b alone
    // remains (18).
    view.SetCallbacks(&b);
    EXPECT_EQ(Subscriptions(g), 18u);

    view.Enable();
    // A key press passes through started and performed within the same frame, and the release
    // brings canceled. Receiver a stays silent because SetCallbacks dropped it.
    input().SetKey(KeyCode::J, true);
    Step();
    EXPECT_TRUE(a.calls.empty());
    EXPECT_EQ(b.calls, (std::vector<std::string>{"Fire Started", "Fire Performed"}));
    input().SetKey(KeyCode::J, false);
    Step();
    EXPECT_EQ(b.calls.back(), "Fire Canceled");
}

TEST_F(GameInputTest, MapViewAndForwarders) {
    GameInput g;
    EXPECT_FALSE(g.GamePlay().enabled());
    g.Enable();
    EXPECT_TRUE(g.GamePlay().enabled());
    g.GamePlay().Disable();
    EXPECT_FALSE(g.GamePlay().enabled());
    EXPECT_EQ(g.FindAction("GamePlay/Jump"), g.GamePlay().Jump());
    EXPECT_TRUE(g.Contains(g.GamePlay().Look()));
    // The second argument asks for an exception when no action has the name.
    EXPECT_THROW(g.FindAction("Dash", true), std::invalid_argument);
    InputBinding mask;
    mask.path = "<Keyboard>/u";
    InputAction* action = nullptr;
    // The index counts within the matching action's own bindings: for UseSkill the gamepad button
    // is 0 and the u key is 1, although u is last of the 15 in the whole table.
    EXPECT_EQ(g.FindBinding(mask, action), 1);
    EXPECT_EQ(action, g.GamePlay().UseSkill());
    // After disposal the asset pointer is null, and calls that need the asset throw instead of
    // returning an empty result.
    g.Dispose();
    EXPECT_EQ(g.asset(), nullptr);
    EXPECT_THROW(g.bindings(), std::logic_error);
}

}  // namespace

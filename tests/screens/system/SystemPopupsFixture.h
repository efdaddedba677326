/*
 * Shared base for the popup tests that need the whole town: it waits for the remote values, then
 * offers helpers to override them, press buttons by path, read sprites and count logged events.
 */
#pragma once
#include <string>

#include "engine/storage/Prefs.h"
#include "foundation/ui/UIManager.h"
#include "sdk/QUAV_Data.h"
#include "sdk/remote/FireBaseBridge.h"
#include "tests/screens/display/TownDisplayFixture.h"

namespace system_popups_test {

// The town with its display, once the remote table has arrived, so that a test's remote
// values are the ones read.
class SystemPopupsTest : public town_display::TownDisplayTest {
protected:
    void SetUp() override {
        TownDisplayTest::SetUp();
        QUAV::FireBaseBridge* fb = QUAV::FireBaseBridge::TryGetInstance();
        ASSERT_NE(fb, nullptr);
        // Ends as soon as the fetch is done, or after 600 frames at the latest.
        for (int i = 0; i < 600 && !fb->isFetchDOne(); ++i) Step();
        Step(2);
    }
    static void SetRemote(const std::string& key, const std::string& value) {
        QUAV::QUAV_Data::Shared()->FirebaseRemoteDatas.Set(key, value);
    }
    // Counts over the whole log so far. The closing marker keeps a name from matching a longer one
    // that begins with it.
    int Sent(const std::string& event) { return log().Count("[Pelmar3rdLib]==> LogEvent " + event + " <=="); }
    engine::GameObject* Child(UICanvas* screen, const std::string& path) const {
        engine::Transform* t = screen->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    void Click(UICanvas* screen, const std::string& path) {
        engine::GameObject* go = Child(screen, path);
        // A fatal assertion leaves only this helper; the calling test is marked failed but goes
        // on.
        ASSERT_NE(go, nullptr) << path;
        driver().Click(go);
    }
    static const engine::Sprite* SpriteOn(const engine::GameObject* go) {
        // A missing object or one without an Image gives null, so a comparison with a real sprite
        // fails instead of crashing.
        const engine::Image* image = go ? go->GetComponent<engine::Image>() : nullptr;
        return image ? image->sprite() : nullptr;
    }
    static UIManager& ui() { return *UIManager::TryGetInstance(); }
};

}  // namespace system_popups_test

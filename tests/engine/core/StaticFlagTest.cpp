/*
 * Checks that an object's static flag is read from its own content entry, goes along when the
 * object is copied, and is refused with a ContentError when it is not a boolean.
 */
#include "engine/content/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class StaticFlagTest : public testing_support::EngineTest {};

TEST_F(StaticFlagTest, ContentMarksObjectsStaticAndCopiesKeepTheMark) {
    GameObject* street = LoadOne(R"({"objects": [{"name": "Street", "isStatic": true,
        "children": [{"name": "Lamp"}, {"name": "Sign", "isStatic": true}]}]})");
    EXPECT_TRUE(street->isStatic());
    // Lamp's entry has no isStatic, so it stays false even under a static parent.
    EXPECT_FALSE(street->transform()->Find("Lamp")->gameObject()->isStatic()) << "not inherited";
    EXPECT_TRUE(street->transform()->Find("Sign")->gameObject()->isStatic());
    GameObject* copy = GameObject::Instantiate(street);
    EXPECT_TRUE(copy->isStatic());
    EXPECT_TRUE(copy->transform()->Find("Sign")->gameObject()->isStatic());
    // The copy holds its own flag: clearing it here must leave street static, as the last check
    // shows.
    copy->SetIsStatic(false);
    EXPECT_FALSE(copy->isStatic());
    EXPECT_TRUE(street->isStatic());
}

TEST_F(StaticFlagTest, AFlagThatIsNotTrueOrFalseIsRefusedNamingTheField) {
    try {
        LoadOne(R"({"objects": [{"name": "Street", "isStatic": "yes"}]})");
        FAIL() << "expected a content error";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("isStatic"), std::string::npos) << e.what();
    }
}

}  // namespace

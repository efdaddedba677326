/*
 * Checks the two views that show a native ad. The first test loads the shared UI template, makes
 * an instance and confirms that its icon, labels and background are wired, with colliders as click
 * areas. The second builds a 3D view by hand and confirms that it takes background textures, one
 * entry per texture, and throws for the other setters tried.
 */
#include "sdk/native/AdNativeObject.h"

#include <gtest/gtest.h>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "sdk/networks/AdUnitModule.h"
#include "support/EngineFixture.h"

using namespace QUAV::Ad::Native;
using engine::GameObject;

namespace {

class AdNativeObjectTest : public testing_support::EngineTest {};

TEST_F(AdNativeObjectTest, TheTemplateWiresEveryElementWithAClickAreaAndPlainLabels) {
    auto* original = engine::Resources::Load<GameObject>("AD/AdNative");
    ASSERT_NE(original, nullptr);
    EXPECT_FALSE(original->activeSelf()) << "a view waits hidden until shown";
    // The checks run on an instance, so they also prove that the references survive the copying of
    // the template.
    auto* view = GameObject::Instantiate(original)->GetComponent<AdNativeObject_UI>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->adIcon && view->adChoice && view->adBGFitter);
    std::vector<engine::Component*> elements = {view->adIcon.Get(), view->adChoice.Get()};
    for (engine::Text* label : {view->callToAction.Get(), view->advertiser.Get(), view->headLine.Get(),
                                view->body.Get(), view->price.Get(), view->store.Get()}) {
        ASSERT_NE(label, nullptr);
        // With rich text on, markup in an advertiser's text would be interpreted instead of shown
        // as it is.
        EXPECT_FALSE(label->richText) << label->gameObject()->name();
        elements.push_back(label);
    }
    for (engine::Component* e : elements)
        EXPECT_NE(e->gameObject()->GetComponent<engine::BoxCollider2D>(), nullptr) << e->gameObject()->name();
    GameObject* entry = view->adBGFitter->gameObject();
    EXPECT_NE(entry->GetComponent<engine::RawImage>(), nullptr);
    ASSERT_GT(entry->transform()->childCount(), 0u);
    // For the background the click area sits on the entry's first child, not on the entry that
    // holds the image.
    EXPECT_NE(entry->transform()->GetChild(0)->gameObject()->GetComponent<engine::BoxCollider2D>(), nullptr);
    EXPECT_EQ(view->adBGManager()->gameObject()->name(), "adBGManager");
}

TEST_F(AdNativeObjectTest, TheThreeDViewSetsOnlyItsBackgroundTextures) {
    auto* root = GameObject::Create("View3D");
    auto* holder = GameObject::Create("Holder");
    // The entry needs a parent of its own: its copies are added next to it, and the child count
    // below counts them.
    holder->transform()->SetParent(root->transform());
    auto* entry = GameObject::Create("Entry");
    entry->transform()->SetParent(holder->transform());
    auto* renderer = entry->AddComponent<engine::MeshRenderer>();
    GameObject::Create("Surface")->transform()->SetParent(entry->transform());
    auto* view = root->AddComponent<AdNativeObject_GO>();
    view->adBGFitter = renderer;
    engine::Texture a("a", 100, 50), b("b", 20, 20);
    // One entry exists and two textures are given, so the holder must end up with two entries, in
    // the order of the textures.
    const auto watched = view->setAdBG({&a, &b});
    ASSERT_EQ(holder->transform()->childCount(), 2u);
    ASSERT_EQ(watched.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        GameObject* e = holder->transform()->GetChild(i)->gameObject();
        // Different textures on the two materials prove that the entries don't share one material;
        // with a shared one, the last texture would show on both.
        EXPECT_EQ(e->GetComponent<engine::MeshRenderer>()->material()->mainTexture.Get(), i == 0 ? &a : &b);
        // The returned objects are the entries' first children, the surfaces, in the same order as
        // the textures.
        EXPECT_EQ(watched[i], e->transform()->GetChild(0)->gameObject());
    }
    EXPECT_THROW(view->SetIconTexture(&a), QUAV::NotImplementedException);
    EXPECT_THROW(view->SetHeadlineText("x"), QUAV::NotImplementedException);
    EXPECT_THROW(view->SetAdChoicesLogoTexture(&a), QUAV::NotImplementedException);
    EXPECT_THROW(view->SetCallToActionText("x"), QUAV::NotImplementedException);
    EXPECT_THROW(view->SetAdvertiserText("x"), QUAV::NotImplementedException);
    EXPECT_THROW(view->SetBodyText("x"), QUAV::NotImplementedException);
    EXPECT_THROW(view->SetPrice("x"), QUAV::NotImplementedException);
    EXPECT_THROW(view->SetStore("x"), QUAV::NotImplementedException);
}

}  // namespace

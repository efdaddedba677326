/*
 * Fills a native ad's view from textures and texts, and places the canvas version in a host
 * object. The canvas setters write into the elements that are set and return the object to watch,
 * or null. Show then parents the view, leaves a DestroyListener on the host and starts the wait
 * routine. At the end of the frame that routine fits the elements and their click boxes, then
 * checks the canvas. The 3D view supports only the backgrounds, and its other setters throw.
 */
#include "sdk/native/AdNativeObject.h"

#include "engine/async/Waits.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Color.h"
#include "engine/ui/Canvas.h"
#include "sdk/networks/AdUnitModule.h"
#include "sdk/native/DestroyListener.h"

namespace QUAV::Ad::Native {

ENGINE_REGISTER_TYPE(AdNativeObject, engine::Behaviour, "QUAV.Ad.Native.AdNativeObject");
ENGINE_REGISTER_TYPE(AdNativeObject_UI, AdNativeObject, "QUAV.Ad.Native.AdNativeObject_UI");
ENGINE_REGISTER_TYPE(AdNativeObject_GO, AdNativeObject, "QUAV.Ad.Native.AdNativeObject_GO");

using engine::GameObject;
using engine::Log;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

namespace {

// Lets wait pass unset elements straight on to FitElement, which ignores a null object.
GameObject* ObjectOf(const engine::Component* c) { return c ? c->gameObject() : nullptr; }

// The entry at `i` of the holder, or a copy of `first` made there (at its position, no rotation).
GameObject* BackgroundEntry(engine::Transform* holder, GameObject* first, size_t i) {
    // Existing children are used up before copies are made, so filling the same number of textures
    // again creates no objects. With two children, indexes 0 and 1 reuse them and index 2 makes a
    // copy under the holder.
    if (i < holder->childCount()) return holder->GetChild(i)->gameObject();
    return GameObject::Instantiate(first, first->transform()->position(), engine::Quaternion::identity(), holder);
}

// The element fills its authored anchors; its click area takes its rectangle.
void FitElement(GameObject* element) {
    if (!element) return;
    // Only a RectTransform has anchors to fill; an element with another transform is left as it
    // is.
    if (auto* rt = dynamic_cast<RectTransform*>(element->transform())) {
        rt->SetAnchoredPosition({0.f, 0.f});
        // A zero size delta makes the rectangle exactly as large as its anchored area. It has to
        // be set before the rectangle is read below, or the click box would keep the old size.
        rt->SetSizeDelta({0.f, 0.f});
        if (auto* box = element->GetComponent<engine::BoxCollider2D>()) {
            const engine::Rect r = rt->rect();
            box->size = {r.width, r.height};
        }
    }
}

// A null entry or one without children gives null, which setAdBG hands on as "nothing to watch"
// and FitElement skips.
GameObject* FirstChild(GameObject* entry) {
    return entry && entry->transform()->childCount() > 0 ? entry->transform()->GetChild(0)->gameObject() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- canvas view

void AdNativeObject_UI::Awake() { rectTransform = dynamic_cast<RectTransform*>(transform()); }

// The holder is looked up from the first entry on each call and not stored. It is null when the
// entry is unset or has no parent, so callers must check it.
engine::Transform* AdNativeObject_UI::adBGManager() const {
    auto* first = adBGFitter.Get();
    return first ? first->transform()->parent() : nullptr;
}

// Result i belongs to texture i and is the first child of that background entry, not the entry
// itself; it is null where the entry has no child. Without a holder the result is empty, otherwise
// it is as long as the input.
std::vector<GameObject*> AdNativeObject_UI::setAdBG(const std::vector<engine::Texture*>& texs) {
    std::vector<GameObject*> out;
    engine::Transform* holder = adBGManager();
    if (!holder) {
        Log::Error("[Pelmar3rdLib]===> Native view {} has no background holder <====", gameObject()->name());
        return out;
    }
    for (size_t i = 0; i < texs.size(); ++i) {
        engine::Texture* tex = texs[i];
        GameObject* entry = BackgroundEntry(holder, adBGFitter->gameObject(), i);
        if (auto* fitter = entry->GetComponent<engine::AspectRatioFitter>()) {
            fitter->SetAspectMode(engine::AspectRatioFitter::AspectMode::FitInParent);
            // The height check prevents a division by zero. A 1200 x 600 texture gives a ratio of
            // 2; a null texture or one of zero height leaves the entry's former ratio in place.
            if (tex && tex->height() > 0)
                fitter->SetAspectRatio(static_cast<float>(tex->width()) / static_cast<float>(tex->height()));
        }
        if (auto* image = entry->GetComponent<engine::RawImage>()) image->SetTexture(tex);
        // The entry may be inactive, or a copy of an inactive one, so it is switched on
        // explicitly.
        entry->SetActive(true);
        out.push_back(FirstChild(entry));
    }
    return out;
}

engine::GameObject* AdNativeObject_UI::SetIconTexture(engine::Texture* tex) {
    if (!adIcon) return nullptr;
    adIcon->SetTexture(tex);
    return adIcon->gameObject();
}

// The headline is not hidden when its text is missing: it becomes an empty string and the element
// is still returned. This differs from the labels that go through SetLabel.
engine::GameObject* AdNativeObject_UI::SetHeadlineText(const Texts& headline) {
    if (!headLine) return nullptr;
    // Markup is off before the text goes in, so bold tags in a headline appear as typed
    // characters.
    headLine->richText = false;
    headLine->SetText(headline.value_or(""));
    return headLine->gameObject();
}

engine::GameObject* AdNativeObject_UI::SetAdChoicesLogoTexture(engine::Texture* tex) {
    if (!adChoice) return nullptr;
    // Without a logo the element is hidden, and the null result tells the caller there is nothing
    // to watch.
    if (!tex) {
        adChoice->gameObject()->SetActive(false);
        return nullptr;
    }
    adChoice->SetTexture(tex);
    return adChoice->gameObject();
}

// Shared by the five optional texts. Only a missing value hides the label; a value that is present
// but empty is written, and the label is still returned for watching.
engine::GameObject* AdNativeObject_UI::SetLabel(const engine::Ref<engine::Text>& label, const Texts& text) {
    engine::Text* l = label.Get();
    if (!l) return nullptr;
    if (!text) {
        l->gameObject()->SetActive(false);
        return nullptr;
    }
    // A per-unit template may have left markup on; ad texts are data.
    l->richText = false;
    l->SetText(*text);
    return l->gameObject();
}

engine::GameObject* AdNativeObject_UI::SetCallToActionText(const Texts& t) { return SetLabel(callToAction, t); }
engine::GameObject* AdNativeObject_UI::SetAdvertiserText(const Texts& t) { return SetLabel(advertiser, t); }
engine::GameObject* AdNativeObject_UI::SetBodyText(const Texts& t) { return SetLabel(body, t); }
engine::GameObject* AdNativeObject_UI::SetPrice(const Texts& t) { return SetLabel(price, t); }
engine::GameObject* AdNativeObject_UI::SetStore(const Texts& t) { return SetLabel(store, t); }

// Anchors are fractions of the host: MinX 0.1 and MaxX 0.9 in a host 1000 units wide give a view
// 800 wide, since the size delta is zero. A null parent leaves the view where it was.
void AdNativeObject_UI::Show(engine::GameObject* parent, int ID, float MinX, float MinY, float MaxX, float MaxY) {
    if (!parent) return;
    Log::Error("Set parent native " + parent->name());
    transform()->SetParent(parent->transform(), false);
    // A former host keeps its own listener. That one does nothing once the view has moved, because
    // DestroyListener compares the view's present parent with its own transform.
    parent->AddComponent<QUAV::Lib::DestroyListener>()->Init(ID);
    // Must be set before the routine starts, because wait copies it when its body begins.
    host_ = parent;
    transform()->SetLocalScale(Vector3::one());
    transform()->SetLocalRotation(engine::Quaternion::identity());
    if (auto* rt = rectTransform.Get()) {
        rt->SetAnchorMin({MinX, MinY});
        rt->SetAnchorMax({MaxX, MaxY});
        rt->SetSizeDelta({0.f, 0.f});
        rt->SetAnchoredPosition({0.f, 0.f});
    }
    transform()->SetLocalPosition(Vector3::zero());
    // This only logs; placing goes on. It looks at the whole chain of ancestors, while the flag
    // given to wait is the host's own active state.
    if (!gameObject()->activeInHierarchy()) Log::Error("You must active parent BEFORE call show ad native!");
    // The host's active state is read now, so that wait can put it back after the layout. Without
    // a routine owner the view runs the routine itself.
    engine::Behaviour* owner = routineOwner_.Get();
    (owner ? owner : static_cast<engine::Behaviour*>(this))->StartCoroutine(wait(parent->activeSelf()));
}

engine::Routine AdNativeObject_UI::wait(bool isParentActive) {
    // Both references are copied before the wait, because by the end of the frame the view may be
    // destroyed or Show may have given it another host. After the wait the code goes through `me`
    // and the copied host, not through `this`.
    engine::Ref<AdNativeObject_UI> self(this);
    engine::Ref<GameObject> host = host_;
    co_await engine::WaitForEndOfFrame{};
    AdNativeObject_UI* me = self.Get();
    if (!me) co_return;
    GameObject* parent = host.Get();
    // A host that was inactive at the time of Show is switched on for the layout and off again at
    // the end. One that was active then is not touched here, whatever has happened to it since.
    if (!isParentActive && parent) parent->SetActive(true);
    for (engine::Component* element : std::initializer_list<engine::Component*>{
             me->adIcon.Get(), me->adChoice.Get(), me->callToAction.Get(), me->advertiser.Get(), me->headLine.Get(),
             me->body.Get(), me->price.Get(), me->store.Get()})
        FitElement(ObjectOf(element));
    // The click areas of the backgrounds are the first children of the entries, the same objects
    // setAdBG returns, so those are fitted and not the entries.
    if (engine::Transform* holder = me->adBGManager())
        for (size_t i = 0; i < holder->childCount(); ++i) FitElement(FirstChild(holder->GetChild(i)->gameObject()));
    // Runs after the fitting and before the host is switched off again.
    me->CheckCanvas();
    if (!isParentActive && parent) parent->SetActive(false);
}

// The render mode is read from the root canvas, so a view in a nested canvas is judged by the
// outermost one. No canvas, no root or an overlay root leads to the warning; other modes return
// early.
void AdNativeObject_UI::CheckCanvas() {
    auto* canvas = GetComponentInParent<engine::Canvas>(true);
    engine::Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    if (root && root->renderMode != engine::Canvas::RenderMode::ScreenSpaceOverlay) return;
    Log::Error(kCanvasWarning);
    // The warning replaces the ad's own text in these labels, in red. Price and store keep theirs,
    // and a label hidden by SetLabel stays hidden.
    for (engine::Text* label : {callToAction.Get(), advertiser.Get(), headLine.Get(), body.Get()}) {
        if (!label) continue;
        label->SetText(kCanvasWarning);
        label->color = engine::Color{1.f, 0.f, 0.f, 1.f};
    }
}

namespace {

// The canvas and the 3D view name their elements alike; only the element types differ.
template <class View>
void VisitElementFields(engine::FieldVisitor& v, View& view) {
    // These strings are the names the visitor sees, so a change here affects both views.
    // rectTransform is left out because Awake fills it from the object's own transform.
    v.Field("adIcon", view.adIcon);
    v.Field("adChoice", view.adChoice);
    v.Field("adBGFitter", view.adBGFitter);
    v.Field("callToAction", view.callToAction);
    v.Field("advertiser", view.advertiser);
    v.Field("headLine", view.headLine);
    v.Field("body", view.body);
    v.Field("price", view.price);
    v.Field("store", view.store);
}

}  // namespace

void AdNativeObject_UI::VisitFields(engine::FieldVisitor& v) {
    AdNativeObject::VisitFields(v);
    VisitElementFields(v, *this);
}

// ---------------------------------------------------------------- 3D view

void AdNativeObject_GO::Awake() { rectTransform = dynamic_cast<RectTransform*>(transform()); }

// Works like the canvas version, with the same pairing of results and textures, but sets the
// texture on the entry's material and has no aspect ratio to adjust. Entries without a renderer or
// material are still activated and reported.
std::vector<GameObject*> AdNativeObject_GO::setAdBG(const std::vector<engine::Texture*>& texs) {
    std::vector<GameObject*> out;
    engine::MeshRenderer* first = adBGFitter.Get();
    engine::Transform* holder = first ? first->transform()->parent() : nullptr;
    if (!holder) {
        Log::Error("[Pelmar3rdLib]===> Native view {} has no background holder <====", gameObject()->name());
        return out;
    }
    for (size_t i = 0; i < texs.size(); ++i) {
        GameObject* entry = BackgroundEntry(holder, first->gameObject(), i);
        if (auto* renderer = entry->GetComponent<engine::MeshRenderer>())
            if (engine::Material* m = renderer->material()) m->mainTexture = texs[i];
        entry->SetActive(true);
        out.push_back(FirstChild(entry));
    }
    return out;
}

// Null would mean a hidden element to the caller, so the unsupported setters throw instead. Code
// that drives a view through the base class must be ready for this exception.
engine::GameObject* AdNativeObject_GO::SetIconTexture(engine::Texture*) { throw NotImplementedException(); }
engine::GameObject* AdNativeObject_GO::SetHeadlineText(const Texts&) { throw NotImplementedException(); }
engine::GameObject* AdNativeObject_GO::SetAdChoicesLogoTexture(engine::Texture*) { throw NotImplementedException(); }
engine::GameObject* AdNativeObject_GO::SetCallToActionText(const Texts&) { throw NotImplementedException(); }
engine::GameObject* AdNativeObject_GO::SetAdvertiserText(const Texts&) { throw NotImplementedException(); }
engine::GameObject* AdNativeObject_GO::SetBodyText(const Texts&) { throw NotImplementedException(); }
engine::GameObject* AdNativeObject_GO::SetPrice(const Texts&) { throw NotImplementedException(); }
engine::GameObject* AdNativeObject_GO::SetStore(const Texts&) { throw NotImplementedException(); }

void AdNativeObject_GO::VisitFields(engine::FieldVisitor& v) {
    AdNativeObject::VisitFields(v);
    VisitElementFields(v, *this);
}

}  // namespace QUAV::Ad::Native

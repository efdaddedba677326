#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Routine.h"
#include "engine/content/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RatioFitter.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace QUAV::Ad::Native {

using Texts = std::optional<std::string>;

// A native ad's view: nine setters, one per part of the ad, each returning the element the
// network is to watch (null when the element was hidden).
class AdNativeObject : public engine::Behaviour {
public:
    virtual std::vector<engine::GameObject*> setAdBG(const std::vector<engine::Texture*>& texs) = 0;
    virtual engine::GameObject* SetIconTexture(engine::Texture* tex) = 0;
    virtual engine::GameObject* SetHeadlineText(const Texts& headline) = 0;
    virtual engine::GameObject* SetAdChoicesLogoTexture(engine::Texture* tex) = 0;
    virtual engine::GameObject* SetCallToActionText(const Texts& ctaText) = 0;
    virtual engine::GameObject* SetAdvertiserText(const Texts& advertText) = 0;
    virtual engine::GameObject* SetBodyText(const Texts& bodyText) = 0;
    virtual engine::GameObject* SetPrice(const Texts& price) = 0;
    virtual engine::GameObject* SetStore(const Texts& store) = 0;
};

// The view drawn on a canvas. It places itself in a host rectangle and, after the end of that
// frame, lays out its elements and sizes their click areas. Ad texts are shown as plain text:
// the labels never read markup, so an ad cannot restyle the view.
class AdNativeObject_UI : public AdNativeObject {
public:
    // What a view off a canvas, or on an overlay canvas, logs and shows in four of its labels.
    static constexpr const char* kCanvasWarning =
        "[Pelmar3rdLib]====> A native ad off a canvas, or on a screen-space overlay canvas, cannot be clicked "
        "and records no impression although it is seen! Put it on a camera canvas.";

    engine::Ref<engine::RawImage> adIcon;
    engine::Ref<engine::RawImage> adChoice;
    // The first background entry; its parent holds them all.
    engine::Ref<engine::AspectRatioFitter> adBGFitter;
    engine::Ref<engine::Text> callToAction, advertiser, headLine, body, price, store;
    engine::Ref<engine::RectTransform> rectTransform;

    std::vector<engine::GameObject*> setAdBG(const std::vector<engine::Texture*>& texs) override;
    engine::GameObject* SetIconTexture(engine::Texture* tex) override;
    engine::GameObject* SetHeadlineText(const Texts& headline) override;
    engine::GameObject* SetAdChoicesLogoTexture(engine::Texture* tex) override;
    engine::GameObject* SetCallToActionText(const Texts& ctaText) override;
    engine::GameObject* SetAdvertiserText(const Texts& advertText) override;
    engine::GameObject* SetBodyText(const Texts& bodyText) override;
    engine::GameObject* SetPrice(const Texts& price) override;
    engine::GameObject* SetStore(const Texts& store) override;

    // Places the view in `parent` between the anchor fractions and leaves a listener there
    // that hides unit `ID` when the host goes; the layout step follows at the end of the frame.
    void Show(engine::GameObject* parent, int ID, float MinX, float MinY, float MaxX, float MaxY);
    // The end-of-frame layout step; the host is active during it.
    engine::Routine wait(bool isParentActive);
    // Warns, on the log and in the view, when the view cannot be clicked.
    void CheckCanvas();

    // The object whose routines run the layout step (the module's: the host may be inactive).
    void SetRoutineOwner(engine::Behaviour* owner) { routineOwner_ = owner; }
    engine::GameObject* host() const { return host_.Get(); }
    // The background holder (the first entry's parent), or null.
    engine::Transform* adBGManager() const;

    void Awake() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    engine::GameObject* SetLabel(const engine::Ref<engine::Text>& label, const Texts& text);
    engine::Ref<engine::Behaviour> routineOwner_;
    engine::Ref<engine::GameObject> host_;
};

// The view for 3D scenes: background entries with mesh renderers; the other setters are not
// implemented.
class AdNativeObject_GO : public AdNativeObject {
public:
    engine::Ref<engine::MeshRenderer> adIcon;
    engine::Ref<engine::MeshRenderer> adChoice;
    // The first background entry: a mesh renderer whose parent holds them all.
    engine::Ref<engine::MeshRenderer> adBGFitter;
    engine::Ref<engine::Text> callToAction, advertiser, headLine, body, price, store;
    engine::Ref<engine::RectTransform> rectTransform;

    std::vector<engine::GameObject*> setAdBG(const std::vector<engine::Texture*>& texs) override;
    engine::GameObject* SetIconTexture(engine::Texture*) override;
    engine::GameObject* SetHeadlineText(const Texts&) override;
    engine::GameObject* SetAdChoicesLogoTexture(engine::Texture*) override;
    engine::GameObject* SetCallToActionText(const Texts&) override;
    engine::GameObject* SetAdvertiserText(const Texts&) override;
    engine::GameObject* SetBodyText(const Texts&) override;
    engine::GameObject* SetPrice(const Texts&) override;
    engine::GameObject* SetStore(const Texts&) override;

    void Awake() override;
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace QUAV::Ad::Native

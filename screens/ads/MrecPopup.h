#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "sdk/SdkEnums.h"
#include "sdk/WelmEventCallback.h"

// Switches a popup's content between a normal layout and one that makes room for an MREC, by
// a remote switch named in the popup's template.
class MrecPopup : public engine::Behaviour {
public:
    std::string _sFirebaseRemoteKey;
    engine::Ref<engine::Transform> _tfTableOfContent;
    engine::Vector3 _v3LocalPosNormal{0.f, 0.f, 0.f};
    float _fScaleNormal = 1.f;
    engine::Vector3 _v3LocalPosMrec{500.f, 0.f, 0.f};
    float _fScaleMrec = 1.f;
    bool bHideMrecOndisable = true;

    void ToNormalState();
    void EnterNormalState();
    void ToMrecState();
    void EnterMrecStateDemo();
    void EnterMrecState();
    void OnMrecLoadFail(QUAV::AD_NETWORK network, const QUAV::AdEventData& data);
    void OnMrecLoaded(QUAV::AD_NETWORK network, const QUAV::AdEventData& data);

    // Counts enables; a remote answer acts only when it belongs to the latest one.
    uint64_t enableGeneration() const { return enableGeneration_; }

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    void Place(const engine::Vector3& localPos, float scale);
    void OnRemoteAnswer(uint64_t generation, bool mrecOn);

    uint64_t enableGeneration_ = 0;
    bool handlersAdded_ = false;
};

#pragma once
#include "engine/ui/Text.h"
#include "sdk/Singleton.h"

// The sample scene's buttons: each handler drives unit 0 of its format through AdManagerDemo
// and says on the label when a full-screen unit has not loaded (the bridge is asked anyway).
class GameController : public QUAV::Singleton<GameController> {
public:
    engine::Ref<engine::Text> text;

    void ShowInter();
    void ShowReward();
    void ShowAoa();
    void ShowBanner();
    void ShowMrecs();
    void hidebanner();
    void HideMreacs();

    void VisitFields(engine::FieldVisitor& v) override;

private:
    void Say(const char* message);
};

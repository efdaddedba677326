#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

// The debug panel of development builds: raise or set the cat's level, revive it at its
// checkpoint, teleport it to typed coordinates. Outside a development build its object
// deactivates itself when created, so it never shows.
class CanvasCheatUI : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> _objCheatPopup;
    engine::Ref<engine::Button> _btnOpenCheatPopup, _btnCloseCheatPopup, _btnLevelUpCat, _btnHalloween, _btnRevive, _btnTele;
    engine::Ref<engine::InputField> _inputField;  // the level entry
    engine::Ref<engine::InputField> _inputFieldX, _inputFieldY, _inputFieldZ;

    void OpenPopup();
    void ClosePopup();
    void OnClickLevelUp();
    // At every change of the level entry's text.
    void OnLevelTextChanged(std::string text);
    void OnClickHalloween() {}
    void OnClickRevive();
    void OnClickTele();

    void Awake() override;
    void VisitFields(engine::FieldVisitor& v) override;
};

/*
 * Connects the panel's buttons and text entries to the experience and level managers. Awake does
 * all the wiring once, and each handler then acts on its own, with no state kept between presses.
 * Typed values pass through CsvTable::ParseInt first, and an entry that fails is logged and
 * changes nothing in the game. The level entry acts on every edit, while the coordinates wait for
 * the teleport button.
 */
#include "screens/tools/CanvasCheatUI.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vector3.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/data/CsvTable.h"
#include "gameplay/level/ExperienceManager.h"
#include "gameplay/level/LevelManager.h"
#include "screens/display/GamePlayUI.h"

ENGINE_REGISTER_TYPE(CanvasCheatUI, engine::Behaviour, "CanvasCheatUI");

namespace {

// Takes the engine's plain Button, where system_popups::Bind takes a ButtonBase; an unassigned
// button is skipped.
template <class T, class M>
void Bind(const engine::Ref<engine::Button>& button, T* target, M method) {
    if (engine::Button* b = button.Get()) b->onClick.AddListener(target, method);
}

}  // namespace

void CanvasCheatUI::Awake() {
    // The popup starts closed, whatever state it was authored in.
    ClosePopup();
    // Deactivating does not leave the method, so the listeners below are added in every build.
    if (!engine::Application::isDebugBuild()) gameObject()->SetActive(false);
    Bind(_btnOpenCheatPopup, this, &CanvasCheatUI::OpenPopup);
    Bind(_btnCloseCheatPopup, this, &CanvasCheatUI::ClosePopup);
    Bind(_btnLevelUpCat, this, &CanvasCheatUI::OnClickLevelUp);
    Bind(_btnHalloween, this, &CanvasCheatUI::OnClickHalloween);
    Bind(_btnRevive, this, &CanvasCheatUI::OnClickRevive);
    Bind(_btnTele, this, &CanvasCheatUI::OnClickTele);
    if (engine::InputField* field = _inputField.Get()) field->onValueChanged.AddListener(this, &CanvasCheatUI::OnLevelTextChanged);
}

void CanvasCheatUI::OpenPopup() {
    if (engine::GameObject* popup = _objCheatPopup.Get()) popup->SetActive(true);
}

void CanvasCheatUI::ClosePopup() {
    if (engine::GameObject* popup = _objCheatPopup.Get()) popup->SetActive(false);
}

void CanvasCheatUI::OnClickLevelUp() { ExperienceManager::Instant()->ForceLevelUp(); }

// Typing 12 sets level 1 at the first digit and level 12 at the second, since each change is
// applied at once.
void CanvasCheatUI::OnLevelTextChanged(std::string text) {
    int level = 0;
    if (!CsvTable::ParseInt(text, level)) {
        engine::Log::Error("CanvasCheatUI: the level entry '{}' is not a whole number", text);
        return;
    }
    // The level table has no row below level 1.
    if (level < 1) {
        engine::Log::Warning("CanvasCheatUI: level {} is below 1; the level stays", level);
        return;
    }
    ExperienceManager::Instant()->CheatLevelTo(level);
}

void CanvasCheatUI::OnClickRevive() {
    LevelManager::Instant()->TeleToCurrentCP(true);
    UIManager::Instant()->GetUI<GamePlayUI>()->ActiveTopPanel();
}

void CanvasCheatUI::OnClickTele() {
    // Both arrays run in the order x, y, z, so that names[i] in the error is the entry that
    // failed.
    const engine::Ref<engine::InputField>* fields[] = {&_inputFieldX, &_inputFieldY, &_inputFieldZ};
    const char* names[] = {"_inputFieldX", "_inputFieldY", "_inputFieldZ"};
    int xyz[3] = {0, 0, 0};
    // All three entries are parsed before the cat moves: with 10, 4 and abc the third fails, the
    // method returns and no partial move happens.
    for (int i = 0; i < 3; ++i) {
        engine::InputField* field = fields[i]->Get();
        // A missing field reads as empty text and takes the same path through the parser as a
        // typed entry.
        const std::string text = field ? field->text() : std::string();
        if (!CsvTable::ParseInt(text, xyz[i])) {
            engine::Log::Error("CanvasCheatUI: the teleport entry {} '{}' is not a whole number; the cat stays", names[i], text);
            return;
        }
    }
    // The entries are whole numbers, so 12, 3 and 40 become (12.0, 3.0, 40.0) and positions
    // between units cannot be typed.
    LevelManager::Instant()->Tele(engine::Vector3{static_cast<float>(xyz[0]), static_cast<float>(xyz[1]), static_cast<float>(xyz[2])});
}

void CanvasCheatUI::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("_objCheatPopup", _objCheatPopup);
    v.Field("_btnOpenCheatPopup", _btnOpenCheatPopup);
    v.Field("_btnCloseCheatPopup", _btnCloseCheatPopup);
    v.Field("_btnLevelUpCat", _btnLevelUpCat);
    v.Field("_btnHalloween", _btnHalloween);
    v.Field("_btnRevive", _btnRevive);
    v.Field("_btnTele", _btnTele);
    v.Field("_inputField", _inputField);
    v.Field("_inputFieldX", _inputFieldX);
    v.Field("_inputFieldY", _inputFieldY);
    v.Field("_inputFieldZ", _inputFieldZ);
}

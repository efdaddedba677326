/*
 * Builds the small world that item tests run in and the JSON for the items they break. SetUp
 * stores the cat's progress, loads the kit of managers, makes the level table and clears the
 * records, in that order. A test then joins ItemJson strings into one list and passes it to
 * LoadZone, which hands the zone the shared table before switching it on. Items are afterwards
 * fetched by name, and SoundStarts reads back which break sounds were played.
 */
#include "ItemKit.h"

#include "engine/content/Resources.h"
#include "engine/core/Find.h"
#include "engine/render/ParticleSystem.h"
#include "support/TownFixture.h"

using namespace engine;

namespace items_test {

namespace {

// A value starting with # points to the object with that id in this same snippet, and one starting
// with @ names a content asset. The label and the break effect are inactive because they serve as
// templates to be copied, not as objects in the scene. LazyPooling is its own VFX_Holder, so
// spawned effects become its children, where a test can count them.
const char* kKit = R"({"objects": [
  {"id": "gm", "name": "GM", "components": [
    {"type": "GM", "action": "#gm", "pool": "#gm", "flow": "#gm"},
    {"type": "GM_Action"}, {"type": "PoolObjects"},
    {"type": "GM_Flow", "_canvas": "#labels", "_elementStatsUIPrefab": "#label"}]},
  {"id": "labels", "name": "Labels", "layer": "UI",
   "components": [{"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 1}]},
  {"id": "label", "name": "ElementStatsUI", "active": false, "layer": "UI",
   "components": [{"type": "RectTransform", "sizeDelta": [160, 40]},
     {"type": "ElementStatsUI", "_spriteGreen": "@Sprites/Labels/green", "_spriteYellow": "@Sprites/Labels/yellow",
      "_spriteRed": "@Sprites/Labels/red", "_objGroupLevel": "#label.level", "_tmpLevel": "#label.level.text",
      "_objGroupHeath": "#label.health", "_imgHeath": "#label.health.fill"}],
   "children": [
     {"id": "label.level", "name": "GroupLevel", "layer": "UI", "components": [{"type": "RectTransform"}],
      "children": [{"id": "label.level.text", "name": "Text", "layer": "UI",
                    "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
     {"id": "label.health", "name": "GroupHealth", "layer": "UI", "components": [{"type": "RectTransform"}],
      "children": [{"id": "label.health.fill", "name": "Fill", "layer": "UI",
                    "components": [{"type": "RectTransform"}, {"type": "Image", "imageType": "Filled",
                                    "fillMethod": "Horizontal"}]}]}]},
  {"id": "lazy", "name": "LazyPooling", "components": [
    {"type": "PelmarLib.LazyPooling", "holder": "#lazy", "VFX_Holder": "#lazy"}]},
  {"id": "vfx", "name": "vfx_Break", "active": false, "components": [{"type": "ParticleSystem"}]},
  {"name": "LevelManager", "components": [{"type": "LevelManager", "gameDataSO": "@GameDataSO"}]},
  {"name": "ExperienceManager", "components": [{"type": "ExperienceManager"}]},
  {"name": "ConversationManager", "components": [{"type": "ConversationManager"}]},
  {"id": "sfx", "name": "GameSFXManager",
   "components": [{"type": "GameSFXManager", "musicSource": "#sfx.music", "alarmSource": "#sfx.music",
                   "soundSource1": "#sfx.sound1", "soundSource2": "#sfx.sound2",
                   "soundConfig": "@SoundConfig", "musicConfig": "@MusicConfig"}],
   "children": [
     {"id": "sfx.music", "name": "MusicSource", "components": [{"type": "AudioSource"}]},
     {"id": "sfx.sound1", "name": "SoundSource1", "components": [{"type": "AudioSource"}]},
     {"id": "sfx.sound2", "name": "SoundSource2", "components": [{"type": "AudioSource"}]}]},
  {"id": "ui", "name": "UIManager", "layer": "UI",
   "components": [{"type": "RectTransform"},
     {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1920, 1080]},
     {"type": "Canvas"}, {"type": "UIManager", "CanvasParentTF": "#ui.screens"}],
   "children": [{"id": "ui.screens", "name": "Screens", "layer": "UI",
     "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]}]},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 3, -6],
   "components": [{"type": "Camera", "fieldOfView": 50}]}
]})";

}  // namespace

void ItemKitTest::SetUp() {
    EngineTest::SetUp();
    // Level and experience are stored before OnInitData, so the user data starts from these values
    // and not from what an earlier test left.
    Prefs::SetInt("Level", 1);
    Prefs::SetInt("XP", 0);
    UserData::Ins()->OnInitData();
    std::vector<GameObject*> roots = LoadSnippet(kKit);
    action_ = GM::TryGetInstance()->action.Get();
    table_ = DataAsset::CreateInstance<ItemSO>();
    // The fourth row repeats the key (1, Type_1) with 999/999, so a test sees at once if a later
    // row replaces the first, 30/5. The level 5 row has 100 health, which makes the remaining
    // health easy to read as a percentage.
    table_->levelConfig = {{1, ItemTier::Type_1, 30, 5},  {1, ItemTier::Type_2, 60, 4}, {1, ItemTier::Type_3, 90, 12},
                           {1, ItemTier::Type_1, 999, 999}, {5, ItemTier::Type_1, 100, 40}};
    // The effect template is picked from the loaded roots and put into the table before any zone
    // exists, because items take their effect from the table during zone set-up.
    for (GameObject* go : roots)
        if (go->name() == "vfx_Break") table_->vfx_Break = go;
    // One step lets the managers start. The sounds and log lines of that start are then dropped,
    // so a test counts only what it causes itself.
    Step();
    AudioSystem::Current().recorder()->Clear();
    log().Clear();
}

// The zone is loaded inactive because its set-up runs on activation and reads DATA. Were it active
// from the start, the items would be set up before the table is assigned.
ItemInZone* ItemKitTest::LoadZone(const std::string& itemsJson, bool hasExp) {
    GameObject* go = LoadOne(std::string(R"({"objects": [{"id": "zone", "name": "Zone", "active": false,
        "components": [{"type": "ItemInZone", "hasExp": )") +
                             (hasExp ? "true" : "false") + R"(}], "children": [)" + itemsJson + "]}]}");
    auto* zone = go->GetComponent<ItemInZone>();
    zone->DATA = table_;
    go->SetActive(true);  // its creation hook sets the items up
    return zone;
}

std::string ItemKitTest::ItemJson(const std::string& id, int level, const std::string& tier, int pieces,
                                  const std::string& extraFields, const std::string& position) {
    std::string children;
    for (int i = 0; i < pieces; ++i) {
        // Pieces are spread evenly from -0.35 to 0.35 along x: three stand at -0.35, 0 and 0.35,
        // two at the ends. A single piece sits at 0, which also avoids dividing by pieces - 1 = 0.
        const float x = pieces == 1 ? 0.f : -0.35f + 0.7f * static_cast<float>(i) / static_cast<float>(pieces - 1);
        if (i) children += ",";
        children += R"({"name": "Piece)" + std::to_string(i) + R"(", "position": [)" + std::to_string(x) +
                    R"(, 0, 0], "components": [{"type": "BoxCollider", "size": [0.3, 1, 1]}]})";
    }
    // The id doubles as the name, so "#A" in another item's JSON and ItemById("A") reach the same
    // item. extraFields is pasted right after the tier, so it must be empty or begin with a comma;
    // position is pasted as a raw JSON array.
    return R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "position": )" + position +
           R"(, "components": [{"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "Item", "level": )" +
           std::to_string(level) + R"(, "itemTier": ")" + tier + "\"" + extraFields + R"(}], "children": [)" +
           children + "]}";
}

Item* ItemKitTest::ItemById(const std::string& name) const { return testing_support::FindNamed<Item>(name); }

// Only clips with "Break" in their name are kept, so other sounds, such as those of a level
// change, don't disturb the counts.
std::vector<std::string> ItemKitTest::SoundStarts() const {
    std::vector<std::string> out;
    for (auto& e : AudioSystem::Current().recorder()->Starts())
        if (e.clip.find("Break") != std::string::npos) out.push_back(e.clip);
    return out;
}

}  // namespace items_test

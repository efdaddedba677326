/*
 * Shared setup and helpers for the skill tests. SetUp runs the item kit's setup first, then lays a
 * ground slab and loads the tuning asset that the derived fixtures compare against. Items travel
 * as JSON text: a helper edits that text and LoadItems hands it to the zone loader. The counting
 * helpers read the audio recorder and the effect pool's holder without changing either.
 */
#include "SkillKit.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "foundation/pools/LazyPooling.h"

using namespace engine;

namespace skills_test {

namespace {
// Puts every object of a JSON object list on the "Item" layer.
std::string OnItemLayer(std::string json) {
    const std::string key = R"("name": ")";
    // The inserted text is 17 characters long, so the key just found now starts at at + 17.
    // Resuming at at + 40 skips it; resuming closer would find the same key again and never
    // finish.
    for (size_t at = json.find(key); at != std::string::npos; at = json.find(key, at + 40)) {
        json.insert(at, R"("layer": "Item", )");
    }
    return json;
}
}  // namespace

void SkillKitTest::SetUp() {
    ItemKitTest::SetUp();
    // One unit thick and centred at -0.5, so the walkable top lies at y = 0.
    Wall({0, -0.5f, 0}, {200, 1, 200});
    tuning_ = Resources::Load<PlayerSkillData>("PlayerSkillData");
    ASSERT_TRUE(tuning_);
}

ItemInZone* SkillKitTest::LoadItems(const std::string& itemsJson) { return LoadZone(OnItemLayer(itemsJson)); }

std::string SkillKitTest::ProudItemJson(const std::string& id, int level, const std::string& tier, int pieces,
                                        const std::string& position) {
    std::string json = ItemJson(id, level, tier, pieces, "", position);
    const std::string own = R"({"type": "BoxCollider", "size": [1, 1, 1]})";
    // Only the first match grows, by 0.05 on each side. If ItemJson stops writing exactly this
    // text, replace throws std::out_of_range.
    json.replace(json.find(own), own.size(), R"({"type": "BoxCollider", "size": [1.1, 1.1, 1.1]})");
    return json;
}

Transform* SkillKitTest::Point(const std::string& name, const Vector3& at, float yaw) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPositionAndRotation(at, Quaternion::Euler(0, yaw, 0));
    return go->transform();
}

GameObject* SkillKitTest::Wall(const Vector3& at, const Vector3& size) {
    GameObject* go = GameObject::Create("Wall");
    go->SetLayer(LayerMask::NameToLayer("Ground"));
    go->transform()->SetPosition(at);
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
}

int SkillKitTest::SoundCount(const std::string& clip) const {
    int n = 0;
    for (auto& e : AudioSystem::Current().recorder()->Starts()) n += e.clip == clip;
    return n;
}

int SkillKitTest::ActiveEffects(const std::string& name) const {
    int n = 0;
    Transform* holder = PelmarLib::LazyPooling::Instant()->VFX_Holder.Get();
    for (size_t i = 0; i < holder->childCount(); ++i) {
        GameObject* go = holder->GetChild(i)->gameObject();
        // This is a prefix match, so a pooled copy whose name carries a suffix still counts.
        n += go->name().rfind(name, 0) == 0 && go->activeSelf();
    }
    return n;
}

}  // namespace skills_test

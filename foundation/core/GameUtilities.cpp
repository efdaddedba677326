/*
 * Offers stateless helpers for random choices and for changing the layer, tag, position or active
 * state of objects. Null objects and null list entries are skipped.
 */
#include "foundation/core/GameUtilities.h"

#include "engine/content/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace CatUtilities {

// The draw runs from 0 to max - 1, so Chance(30, 100) succeeds on 0 to 29, which is 30 in 100.
bool GameUtilities::Chance(int rand, int max) { return engine::Random::Range(0, max) < rand; }

void GameUtilities::SetLayer(engine::GameObject* obj, std::string_view layerName, bool includeChildren) {
    int layer = engine::LayerMask::NameToLayer(layerName);
    if (layer < 0) {
        engine::Log::Error("Layer \"{}\" does not exist.", layerName);
        return;
    }
    if (!obj) return;
    if (includeChildren) SetLayerRecursively(obj, layer);
    else obj->SetLayer(layer);
}

// Sets the object before its children, at every depth; obj must not be null, which SetLayer checks
// beforehand.
void GameUtilities::SetLayerRecursively(engine::GameObject* obj, int layer) {
    obj->SetLayer(layer);
    engine::Transform* t = obj->transform();
    for (size_t i = 0; i < t->childCount(); ++i) SetLayerRecursively(t->GetChild(i)->gameObject(), layer);
}

void GameUtilities::SetTag(engine::GameObject* gameObject, std::string_view tagName) {
    if (gameObject) gameObject->SetTag(std::string(tagName));
}

void GameUtilities::RandomizePositionInArray(const std::vector<engine::Transform*>& transformArray) {
    size_t n = transformArray.size();
    while (n > 1) {
        // Shuffles from the end: with four entries k is 0 to 3 and swaps with entry 3, then k is 0
        // to 2 for entry 2. Drawing the entry itself leaves it in place.
        size_t k = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(n)));
        --n;
        engine::Transform* a = transformArray[n];
        engine::Transform* b = transformArray[k];
        // A null entry skips the swap; n has already gone down, so the loop still ends.
        if (!a || !b) continue;
        engine::Vector3 pa = a->position();
        a->SetPosition(b->position());
        b->SetPosition(pa);
    }
}

void GameUtilities::ActiveOneObjectRandom(const std::vector<engine::GameObject*>& gameObjects) {
    if (gameObjects.empty()) return;
    for (auto* go : gameObjects)
        if (go) go->SetActive(false);
    // The draw covers null entries too, and landing on one leaves the whole list inactive.
    auto* pick = gameObjects[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(gameObjects.size())))];
    if (pick) pick->SetActive(true);
}

}  // namespace CatUtilities

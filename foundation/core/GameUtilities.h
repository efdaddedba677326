#pragma once
#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Enum.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace CatUtilities {

// The separate generator of GameUtilities::RandomEnumValue, one per engine. Seeded from the
// engine's seed so headless runs repeat; tests may reseed it.
class GameUtilitiesRandom final : public engine::EngineModule {
public:
    explicit GameUtilitiesRandom(engine::Engine& eng) : random(eng.settings().seed ^ 0x9e3779b97f4a7c15ull) {}
    engine::RandomSource random;
};

// Chance tests, random pickers, shuffles, and layer and tag setters. Every picker but
// RandomEnumValue draws from the engine's generator.
class GameUtilities {
public:
    // True with probability rand/max: a draw in [0, max) below `rand`.
    static bool Chance(int rand, int max);

    // A uniformly drawn element; the default value for an empty list (nothing is drawn).
    template <class T>
    static T RandomInList(const std::vector<T>& list) {
        if (list.empty()) return T{};
        return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
    }
    // A uniformly drawn element; an empty list is logged and gives the default value.
    template <class T>
    static T GetRandomEnumValue(const std::vector<T>& enumValues) {
        if (enumValues.empty()) {
            engine::Log::Error("GetRandomEnumValue: the list is empty; using the default value");
            return T{};
        }
        return enumValues[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(enumValues.size())))];
    }
    // A uniformly drawn declared value of T, from the separate generator.
    template <engine::RegisteredEnum T>
    static T RandomEnumValue() {
        auto values = engine::EnumValues<T>();
        auto& gen = engine::Engine::Current().Module<GameUtilitiesRandom>().random;
        return values[static_cast<size_t>(gen.Range(0, static_cast<int>(values.size())))];
    }
    // A uniformly drawn element; an empty list is logged and gives the default value.
    template <class T>
    static T RandomInMember(const std::vector<T>& ts) {
        if (ts.empty()) {
            engine::Log::Error("RandomInMember: the list is empty; using the default value");
            return T{};
        }
        return ts[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(ts.size())))];
    }
    // The last element; the default value for an empty list.
    template <class T>
    static T GetLastPositionFromList(const std::vector<T>& points) {
        return points.empty() ? T{} : points.back();
    }
    // A new list of at most `amount` elements of `list` in random order; `list` is untouched.
    template <class T>
    static std::vector<T> SortOrder(const std::vector<T>& list, int amount) {
        std::vector<T> out = list;
        for (size_t n = out.size(); n > 1; --n) {
            size_t k = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(n)));
            std::swap(out[n - 1], out[k]);
        }
        out.resize(std::min(out.size(), static_cast<size_t>(std::max(0, amount))));
        return out;
    }

    // Sets the named layer on `obj` and, when asked, on every descendant. An unknown name logs
    // an error and changes nothing.
    static void SetLayer(engine::GameObject* obj, std::string_view layerName, bool includeChildren);
    static void SetTag(engine::GameObject* gameObject, std::string_view tagName);
    // Shuffles the world positions among the transforms.
    static void RandomizePositionInArray(const std::vector<engine::Transform*>& transformArray);
    // Deactivates every object, then activates one drawn uniformly. Callers pass a non-empty array.
    static void ActiveOneObjectRandom(const std::vector<engine::GameObject*>& gameObjects);

private:
    static void SetLayerRecursively(engine::GameObject* obj, int layer);
};

}  // namespace CatUtilities

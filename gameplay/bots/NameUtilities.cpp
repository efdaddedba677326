/*
 * Draws cat labels from one fixed list, built on first use. A single draw indexes the list
 * directly, while a batch gives every entry a random sort key, sorts by it and takes the front, so
 * a batch repeats a name only where the list does. Both draw from the engine's random generator.
 */
#include "gameplay/bots/NameUtilities.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/core/Random.h"

const std::vector<std::string>& NameUtilities::Names() {
    static const std::vector<std::string> names = {
        "Milo",   "Luna",   "Oliver", "Bella",  "Leo",    "Chloe",  "Simba",  "Nala",   "Max",    "Lily",
        "Tiger",  "Coco",   "Oscar",  "Daisy",  "Jasper", "Mia",    "Felix",  "Zoe",    "Toby",   "Ruby",
        "Loki",   "Pepper", "Ginger", "Smokey", "Shadow", "Misty",  "Sasha",  "Kiki",   "Oreo",   "Mochi",
        "Biscuit", "Pumpkin", "Willow", "Hazel", "Olive", "Poppy",  "Rosie",  "Sophie", "Gracie", "Penny",
        "Jack",   "Sam",    "Teddy",  "Buddy",  "Rocky",  "Ziggy",  "Binx",   "Salem",  "Midnight", "Boots",
        "Mittens", "Socks", "Whiskers", "Tom",  "Garfield", "Marble", "Pickle", "Noodle", "Peanut", "Waffles",
        "Nemo",   "Yuki",   "Hana",   "Sora",   "Kai",    "Ash",    "Bo",     "Cleo",   "Ivy",    "Juno",
        "Remy",   "Otis",   "Luna",   "Milo",   "Leo",    "Coco",   "Max",    "Bella",  "Figaro", "Tux",
        "Pixel",  "Mango",
    };
    return names;
}

std::string NameUtilities::GetRandomName() {
    const auto& names = Names();
    // The integer range leaves out its upper bound, so 82 entries give indices 0 to 81.
    return names[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(names.size())))];
}

std::vector<std::string> NameUtilities::GetNames(int amount) {
    // Each name gets a fresh 128-bit key from the seeded generator, so runs repeat.
    using Key = std::array<uint16_t, 8>;
    std::vector<std::pair<Key, std::string>> keyed;
    for (const auto& name : Names()) {
        Key key{};
        for (auto& part : key) part = static_cast<uint16_t>(engine::Random::Range(0, 1 << 16));
        keyed.emplace_back(key, name);
    }
    // Only the keys are compared, part by part from the first; equal keys would keep list order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    // A zero or negative amount fails this test at once and gives an empty list.
    for (size_t i = 0; i < keyed.size() && static_cast<int>(i) < amount; ++i) out.push_back(keyed[i].second);
    return out;
}

#pragma once
#include <string>
#include <vector>

// The names the town's wandering cats wear on their labels.
class NameUtilities {
public:
    // 82 short given names; six of them stand twice.
    static const std::vector<std::string>& Names();
    // An entry drawn uniformly by index, so a name that stands twice comes twice as often.
    static std::string GetRandomName();
    // The list in a random order, its first `amount` entries (all of them when it is larger).
    static std::vector<std::string> GetNames(int amount);
};

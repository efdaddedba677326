#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Fields of the line a headless run prints at its end ("level=3"); layers add their own.
class RunSummary {
public:
    using Field = std::pair<std::string, std::function<std::string()>>;
    static void AddField(std::string key, std::function<std::string()> value) {
        Fields().emplace_back(std::move(key), std::move(value));
    }
    static std::vector<Field>& Fields() {
        static std::vector<Field> fields;
        return fields;
    }
};

}  // namespace engine

#pragma once
#include <string>
#include <string_view>

namespace engine {

// One binding of an action map, as the map's JSON gives it.
struct InputBinding {
    std::string name;    // part name inside a composite ("up"), or the composite's own name
    std::string id;
    std::string path;    // "<Keyboard>/w", or the composite kind ("2DVector") for a composite head
    std::string interactions;
    std::string processors;
    std::string groups;  // control-scheme groups, ';'-separated
    std::string action;  // the action's name or id
    bool isComposite = false;
    bool isPartOfComposite = false;

    // As a mask: every non-empty field of `mask` must agree (groups: one of this binding's).
    bool Matches(const InputBinding& mask) const {
        if (!mask.name.empty() && mask.name != name) return false;
        if (!mask.id.empty() && mask.id != id) return false;
        if (!mask.path.empty() && mask.path != path) return false;
        if (!mask.action.empty() && mask.action != action) return false;
        if (!mask.groups.empty()) {
            std::string_view g = groups;
            bool found = false;
            while (!g.empty() && !found) {
                auto semi = g.find(';');
                found = g.substr(0, semi) == mask.groups;
                g = semi == std::string_view::npos ? std::string_view{} : g.substr(semi + 1);
            }
            if (!found) return false;
        }
        return true;
    }
};

// A control scheme of an asset (a named group of bindings).
struct InputControlScheme {
    std::string name;
    std::string bindingGroup;
};

}  // namespace engine

/*
 * Builds an action asset from JSON and looks things up in it. FromJson checks the document, makes
 * each map, adds its actions and then its bindings, and collects the actions of all maps in one
 * flat list. The maps own the actions; the list holds plain pointers, valid only while the asset
 * lives. Enable and Disable pass through to the maps, which also read the asset's device list and
 * binding mask to decide which bindings take part.
 */
#include "engine/input/InputActionAsset.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/JsonInput.h"

namespace engine {
namespace {

using nlohmann::json;

[[noreturn]] void Fail(std::string_view source, const std::string& what) {
    throw std::invalid_argument("Input action file '" + std::string(source) + "': " + what);
}

// A missing key and an explicit null both read as empty; only a value of another type fails, and
// the caller decides whether empty is allowed.
std::string Text(const json& j, const char* key, std::string_view source, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return {};
    if (!it->is_string()) Fail(source, where + " has a \"" + key + "\" that is not text");
    return it->get<std::string>();
}

bool Flag(const json& j, const char* key, std::string_view source, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return false;
    if (!it->is_boolean()) Fail(source, where + " has a \"" + key + "\" that is not true or false");
    return it->get<bool>();
}

// Returns a reference into the parsed document or to one static empty array, so the result
// outlives the call. An explicit null fails here, unlike in Text and Flag.
const json& List(const json& j, const char* key, std::string_view source, const std::string& where, bool required) {
    static const json empty = json::array();
    auto it = j.find(key);
    if (it == j.end()) {
        if (required) Fail(source, where + " has no \"" + key + "\" list");
        return empty;
    }
    if (!it->is_array()) Fail(source, where + " has a \"" + key + "\" that is not a list");
    return *it;
}

}  // namespace

InputActionAsset::~InputActionAsset() {
    // Going away is not a cancel: listeners may be mid-destruction themselves.
    for (auto* a : actions_) {
        a->started.Clear();
        a->performed.Clear();
        a->canceled.Clear();
    }
    // Disable still ends the phases of the actions, but with the handlers cleared above, the
    // cancels it raises reach nobody.
    for (auto& m : maps_) m->Disable();
}

std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(std::string_view text, std::string_view source) {
    std::string why;
    auto parsed = json_input::Parse(text, kContentJsonLimits, why);
    if (!parsed) Fail(source, "not valid JSON: " + why);
    const json& doc = *parsed;
    if (!doc.is_object()) Fail(source, "the document is not an object");
    // The constructor is private, so std::make_unique cannot be used here.
    std::unique_ptr<InputActionAsset> asset(new InputActionAsset());
    asset->name_ = Text(doc, "name", source, "the document");
    const json& maps = List(doc, "maps", source, "the document", true);
    for (size_t mi = 0; mi < maps.size(); ++mi) {
        const json& m = maps[mi];
        std::string where = "map " + std::to_string(mi + 1);
        if (!m.is_object()) Fail(source, where + " is not an object");
        std::string mapName = Text(m, "name", source, where);
        if (mapName.empty()) Fail(source, where + " has no name");
        // FindActionMap ignores case and also matches ids, so "Player" clashes with an earlier
        // "player" or with an earlier map whose id is "Player".
        if (asset->FindActionMap(mapName)) Fail(source, "the map '" + mapName + "' appears twice");
        where = "map '" + mapName + "'";
        auto map = std::make_unique<InputActionMap>(mapName, Text(m, "id", source, where));
        map->asset_ = asset.get();
        const json& actions = List(m, "actions", source, where, false);
        for (size_t ai = 0; ai < actions.size(); ++ai) {
            const json& a = actions[ai];
            std::string aw = where + ", action " + std::to_string(ai + 1);
            if (!a.is_object()) Fail(source, aw + " is not an object");
            std::string actionName = Text(a, "name", source, aw);
            if (actionName.empty()) Fail(source, aw + " has no name");
            aw = where + ", action '" + actionName + "'";
            std::string typeText = Text(a, "type", source, aw);
            InputActionType type = InputActionType::Value;
            // A missing type stays Value; a type that is given must parse.
            if (!typeText.empty() && !EnumParse(typeText, type))
                Fail(source, aw + " has the unknown type '" + typeText + "' (Value, Button or PassThrough)");
            try {
                map->AddAction(actionName, Text(a, "id", source, aw), type, Text(a, "expectedControlType", source, aw),
                               Flag(a, "initialStateCheck", source, aw));
            } catch (const std::invalid_argument& e) {
                // AddAction does not know the file, so its duplicate-name error is raised again
                // with the source in front.
                Fail(source, e.what());
            }
        }
        // Bindings come after all the map's actions because AddBinding looks its action up at
        // once, and they keep file order because composite parts join the head before them.
        const json& bindings = List(m, "bindings", source, where, false);
        for (size_t bi = 0; bi < bindings.size(); ++bi) {
            const json& b = bindings[bi];
            std::string bw = where + ", binding " + std::to_string(bi + 1);
            if (!b.is_object()) Fail(source, bw + " is not an object");
            InputBinding binding;
            binding.name = Text(b, "name", source, bw);
            binding.id = Text(b, "id", source, bw);
            binding.path = Text(b, "path", source, bw);
            binding.interactions = Text(b, "interactions", source, bw);
            binding.processors = Text(b, "processors", source, bw);
            binding.groups = Text(b, "groups", source, bw);
            binding.action = Text(b, "action", source, bw);
            binding.isComposite = Flag(b, "isComposite", source, bw);
            binding.isPartOfComposite = Flag(b, "isPartOfComposite", source, bw);
            map->AddBinding(binding);
        }
        // These pointers stay good when the map goes into maps_, since only its unique_ptr moves.
        for (auto* a : map->actions()) asset->actions_.push_back(a);
        asset->maps_.push_back(std::move(map));
    }
    const json& schemes = List(doc, "controlSchemes", source, "the document", false);
    for (auto& s : schemes) {
        if (!s.is_object()) Fail(source, "a control scheme is not an object");
        asset->controlSchemes_.push_back({Text(s, "name", source, "a control scheme"),
                                          Text(s, "bindingGroup", source, "a control scheme")});
    }
    return asset;
}

std::vector<InputActionMap*> InputActionAsset::actionMaps() const {
    std::vector<InputActionMap*> out;
    for (auto& m : maps_) out.push_back(m.get());
    return out;
}

InputActionMap* InputActionAsset::FindActionMap(std::string_view nameOrId, bool throwIfNotFound) const {
    for (auto& m : maps_) {
        const std::string& n = m->name();
        // The lengths must match first, because std::equal takes as many characters from the
        // second text as the first one has.
        bool same = n.size() == nameOrId.size() &&
                    std::equal(n.begin(), n.end(), nameOrId.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
        if (same || (!m->id().empty() && m->id() == nameOrId)) return m.get();
    }
    if (throwIfNotFound)
        throw std::invalid_argument("Cannot find action map '" + std::string(nameOrId) + "' in '" + name_ + "'");
    return nullptr;
}

InputAction* InputActionAsset::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
    auto slash = nameOrId.find('/');
    if (slash != std::string_view::npos) {
        // "Player/Move" splits at the first slash into map "Player" and action "Move"; if that map
        // lacks it, no other map is tried.
        if (auto* map = FindActionMap(nameOrId.substr(0, slash)))
            if (auto* a = map->FindAction(nameOrId.substr(slash + 1))) return a;
    } else {
        // Without a map name, the first map in file order that has the action wins.
        for (auto& m : maps_)
            if (auto* a = m->FindAction(nameOrId)) return a;
    }
    if (throwIfNotFound)
        throw std::invalid_argument("Cannot find action '" + std::string(nameOrId) + "' in '" + name_ + "'");
    return nullptr;
}

bool InputActionAsset::Contains(const InputAction* action) const {
    // Compares addresses only, so a null or foreign action is simply not found.
    return action && std::find(actions_.begin(), actions_.end(), action) != actions_.end();
}

void InputActionAsset::Enable() {
    for (auto& m : maps_) m->Enable();
}

void InputActionAsset::Disable() {
    for (auto& m : maps_) m->Disable();
}

bool InputActionAsset::enabled() const {
    // Without this, an asset with no maps would count as enabled, as the loop finds nothing
    // disabled.
    if (maps_.empty()) return false;
    for (auto& m : maps_)
        if (!m->enabled()) return false;
    return true;
}

std::vector<InputBinding> InputActionAsset::bindings() const {
    std::vector<InputBinding> out;
    for (auto& m : maps_) out.insert(out.end(), m->bindings().begin(), m->bindings().end());
    return out;
}

int InputActionAsset::FindBinding(const InputBinding& mask, InputAction*& action) const {
    for (auto* a : actions_) {
        auto list = a->bindings();
        // The index counts within the action's own list, where a composite head takes one place
        // and each of its parts another.
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].Matches(mask)) {
                action = a;
                return static_cast<int>(i);
            }
    }
    action = nullptr;
    return -1;
}

}  // namespace engine

#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputActionMap.h"
#include "engine/input/InputBinding.h"

namespace engine {

// A set of action maps read from the action-map JSON:
//   {"name": ..., "maps": [{"name", "id", "actions": [{"name", "type", "id", "expectedControlType",
//     "processors", "interactions", "initialStateCheck"}], "bindings": [{"name", "id", "path",
//     "interactions", "processors", "groups", "action", "isComposite", "isPartOfComposite"}]}],
//    "controlSchemes": [{"name", "bindingGroup"}]}
class InputActionAsset {
public:
    // Throws std::invalid_argument naming `source` and the fault for a broken document.
    static std::unique_ptr<InputActionAsset> FromJson(std::string_view json, std::string_view source = "input actions");
    ~InputActionAsset();

    const std::string& name() const { return name_; }
    std::vector<InputActionMap*> actionMaps() const;
    const std::vector<InputControlScheme>& controlSchemes() const { return controlSchemes_; }

    // By name (any case) or id; a missing one throws std::invalid_argument naming it when asked.
    InputActionMap* FindActionMap(std::string_view nameOrId, bool throwIfNotFound = false) const;
    // "Action", "Map/Action" or an action id.
    InputAction* FindAction(std::string_view actionNameOrId, bool throwIfNotFound = false) const;
    bool Contains(const InputAction* action) const;

    // Every action of every map, in order.
    const std::vector<InputAction*>& actions() const { return actions_; }
    std::vector<InputAction*>::const_iterator begin() const { return actions_.begin(); }
    std::vector<InputAction*>::const_iterator end() const { return actions_.end(); }

    void Enable();
    void Disable();
    // True when every map is enabled.
    bool enabled() const;

    // Every binding of every map, in order.
    std::vector<InputBinding> bindings() const;

    // When set, only bindings matching the mask take part.
    const std::optional<InputBinding>& bindingMask() const { return bindingMask_; }
    void SetBindingMask(std::optional<InputBinding> mask) {
        bindingMask_ = std::move(mask);
        ++filterVersion_;
    }
    // When set, only bindings to these devices ("Keyboard", "Gamepad", ...) take part.
    const std::optional<std::vector<std::string>>& devices() const { return devices_; }
    void SetDevices(std::optional<std::vector<std::string>> devices) {
        devices_ = std::move(devices);
        ++filterVersion_;
    }
    // Changes whenever the device list or the binding mask is set.
    uint64_t filterVersion() const { return filterVersion_; }

    // The index (within its action's bindings) of the first binding matching `mask`, with the
    // action in `action`; -1 and null when none does.
    int FindBinding(const InputBinding& mask, InputAction*& action) const;

private:
    InputActionAsset() = default;
    std::string name_;
    std::vector<std::unique_ptr<InputActionMap>> maps_;
    std::vector<InputAction*> actions_;
    std::vector<InputControlScheme> controlSchemes_;
    std::optional<InputBinding> bindingMask_;
    std::optional<std::vector<std::string>> devices_;
    uint64_t filterVersion_ = 1;
};

}  // namespace engine

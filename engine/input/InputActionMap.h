#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputAction.h"
#include "engine/input/InputBinding.h"

namespace engine {

class InputActionAsset;
class InputSystem;

// A named set of actions and their bindings, enabled and disabled together. An enabled map is
// evaluated by the engine's input step.
class InputActionMap {
public:
    InputActionMap(std::string name, std::string id);
    ~InputActionMap();
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    const std::string& name() const { return name_; }
    const std::string& id() const { return id_; }
    InputActionAsset* asset() const { return asset_; }
    std::vector<InputAction*> actions() const;
    const std::vector<InputBinding>& bindings() const { return bindings_; }

    // By name (any case) or id; a missing one throws std::invalid_argument naming it when asked.
    InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;

    // Enabling again while enabled changes nothing.
    void Enable();
    // Cancels every action in progress.
    void Disable();
    bool enabled() const { return enabled_; }

    // Building (used by the asset's reader). Bindings name their action; parts follow their
    // composite head.
    InputAction& AddAction(std::string name, std::string id, InputActionType type, std::string expectedControlType,
                           bool initialStateCheck);
    void AddBinding(const InputBinding& binding);

private:
    friend class InputSystem;
    friend class InputAction;
    friend class InputActionAsset;
    void Update(const DeviceState& devices, const InputSettings& settings, double time);
    // Whether a binding takes part under the asset's device list and binding mask; worked out
    // once per change of either (or of the bindings), not per frame.
    void RefreshUsable();
    bool BindingUsable(int bindingIndex);

    std::string name_, id_;
    InputActionAsset* asset_ = nullptr;
    std::vector<std::unique_ptr<InputAction>> actions_;
    std::vector<InputBinding> bindings_;
    InputAction* lastComposite_ = nullptr;
    bool enabled_ = false;
    std::vector<char> usable_;   // per binding
    uint64_t usableFilter_ = 0;  // the asset's filter version usable_ was worked out for
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace engine

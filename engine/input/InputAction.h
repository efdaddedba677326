#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/events/Delegate.h"
#include "engine/input/InputBinding.h"
#include "engine/input/InputControlPath.h"
#include "engine/math/Vector2.h"

namespace engine {

class InputActionMap;

ENGINE_ENUM(InputActionType, int, Value = 0, Button = 1, PassThrough = 2)
ENGINE_ENUM(InputActionPhase, int, Disabled = 0, Waiting = 1, Started = 2, Performed = 3, Canceled = 4)

// One action of a map: its bindings drive a value and a phase, and each phase change raises
// `started`, `performed` or `canceled` during the frame's input step.
//   Button: started and performed when the driving control crosses the press point, canceled
//     when it falls back to the release point.
//   Value: started and performed when it leaves zero, performed on every change, canceled on
//     the return to zero.
//   PassThrough: performed on every change.
// With several bindings the most actuated one drives the action (the current driver keeps it
// on a tie). Without the initial-state check a control already held when the map is enabled
// is ignored until it changes; with it, the held control performs on the next input step.
class InputAction {
public:
    class CallbackContext {
    public:
        InputAction* action() const { return action_; }
        InputActionPhase phase() const { return phase_; }
        bool started() const { return phase_ == InputActionPhase::Started; }
        bool performed() const { return phase_ == InputActionPhase::Performed; }
        bool canceled() const { return phase_ == InputActionPhase::Canceled; }
        double time() const { return time_; }
        // The path of the control that drove this change (empty on a cancel by disabling).
        const std::string& control() const { return control_; }
        // float for scalar actions, Vector2 for vector ones; the other throws std::invalid_argument.
        template <class T>
        T ReadValue() const;
        bool ReadValueAsButton() const { return pressed_; }

    private:
        friend class InputAction;
        InputAction* action_ = nullptr;
        InputActionPhase phase_ = InputActionPhase::Waiting;
        ControlValue value_;
        bool pressed_ = false;
        double time_ = 0.0;
        std::string control_;
    };

    InputAction(std::string name, std::string id, InputActionType type, std::string expectedControlType,
                bool initialStateCheck);
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    Delegate<void(const CallbackContext&)> started;
    Delegate<void(const CallbackContext&)> performed;
    Delegate<void(const CallbackContext&)> canceled;

    const std::string& name() const { return name_; }
    const std::string& id() const { return id_; }
    InputActionType type() const { return type_; }
    const std::string& expectedControlType() const { return expectedControlType_; }
    bool initialStateCheck() const { return initialStateCheck_; }
    InputActionMap* actionMap() const { return map_; }
    InputActionPhase phase() const { return phase_; }
    bool enabled() const { return phase_ != InputActionPhase::Disabled; }
    // This action's bindings in map order (composite heads and parts included).
    std::vector<InputBinding> bindings() const;
    const std::string& activeControl() const { return driver_; }

    template <class T>
    T ReadValue() const;
    bool IsPressed() const { return pressed_; }

private:
    friend class InputActionMap;
    // Which side of its composite a part drives, resolved from its name when the map is built.
    enum class PartSlot : uint8_t { None, Up, Down, Left, Right, Negative, Positive };
    struct Part {
        int bindingIndex = -1;
        std::string name;
        PartSlot slot = PartSlot::None;
        InputControlPath control;
        ControlValue baseline;
        bool suppressed = false;
    };
    struct Bound {
        int bindingIndex = -1;  // in the map's binding list
        std::optional<InputControlPath> control;
        bool composite = false;
        std::string compositeKind;  // "2DVector" or "1DAxis"
        bool oneAxis = false;       // compositeKind is "1DAxis"
        int mode = 1;               // 2DVector: 0 analog, 1 digital normalised, 2 digital
        std::vector<Part> parts;
        ControlValue baseline;
        bool suppressed = false;
    };

    int ValueDims(const Bound* driver) const;
    ControlValue ReadBound(Bound& b, const DeviceState& d, const InputSettings& s);
    void Arm(const DeviceState& d, const InputSettings& s);
    void Evaluate(const DeviceState& d, const InputSettings& s, double time);
    void Disarm(double time);
    void Raise(InputActionPhase phase, double time);
    static ControlValue Read(const InputControlPath& c, const DeviceState& d, const InputSettings& s, ControlValue& baseline,
                             bool& suppressed);

    std::string name_, id_;
    InputActionType type_;
    std::string expectedControlType_;
    int expectedDims_ = 0;  // from the expected control type; 0 when the driving binding decides
    bool initialStateCheck_;
    InputActionMap* map_ = nullptr;
    std::vector<Bound> bound_;
    InputActionPhase phase_ = InputActionPhase::Disabled;
    ControlValue value_;
    bool pressed_ = false;
    std::string driver_;
    int driverIndex_ = -1;
};

template <>
float InputAction::CallbackContext::ReadValue<float>() const;
template <>
Vector2 InputAction::CallbackContext::ReadValue<Vector2>() const;
template <>
float InputAction::ReadValue<float>() const;
template <>
Vector2 InputAction::ReadValue<Vector2>() const;

}  // namespace engine

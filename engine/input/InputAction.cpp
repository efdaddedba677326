/*
 * Turns raw device state into an action's value, phase and callbacks. The owning map calls Arm
 * when it is enabled, Evaluate on each update and Disarm when it is disabled. Evaluate reads the
 * bindings through ReadBound, lets the most actuated one drive, stores the value and pressed
 * state, and only then moves the phase through Raise. Handlers run inside Raise, so they can
 * change the action halfway through an evaluation, and the phase has to be read again afterwards.
 */
#include "engine/input/InputAction.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/input/InputActionMap.h"

namespace engine {
namespace {

bool SameValue(const ControlValue& a, const ControlValue& b) {
    return a.dims == b.dims && a.value.x == b.value.x && a.value.y == b.value.y;
}

ControlValue Zero(int dims) {
    ControlValue z;
    z.dims = dims;
    return z;
}

// Fits a reading to the action's shape: a float 0.7 becomes the vector (0.7, 0), and a vector
// becomes its actuation as a float.
ControlValue Shape(const ControlValue& v, int dims) {
    if (v.dims == dims) return v;
    ControlValue out;
    out.dims = dims;
    out.value = dims == 2 ? Vector2{v.value.x, 0.f} : Vector2{v.actuation(), 0.f};
    return out;
}

float ReadFloat(const ControlValue& v, const InputAction* a) {
    if (v.dims != 1)
        throw std::invalid_argument("cannot read a float from action '" + (a ? a->name() : std::string("?")) +
                                    "', whose value is a Vector2");
    return v.value.x;
}

Vector2 ReadVector(const ControlValue& v, const InputAction* a) {
    if (v.dims != 2)
        throw std::invalid_argument("cannot read a Vector2 from action '" + (a ? a->name() : std::string("?")) +
                                    "', whose value is a float");
    return v.value;
}

}  // namespace

template <>
float InputAction::CallbackContext::ReadValue<float>() const { return ReadFloat(value_, action_); }
template <>
Vector2 InputAction::CallbackContext::ReadValue<Vector2>() const { return ReadVector(value_, action_); }
template <>
float InputAction::ReadValue<float>() const { return ReadFloat(value_, this); }
template <>
Vector2 InputAction::ReadValue<Vector2>() const { return ReadVector(value_, this); }

InputAction::InputAction(std::string name, std::string id, InputActionType type, std::string expectedControlType,
                         bool initialStateCheck)
    : name_(std::move(name)),
      id_(std::move(id)),
      type_(type),
      expectedControlType_(std::move(expectedControlType)),
      initialStateCheck_(initialStateCheck) {
    const std::string& t = expectedControlType_;
    if (t == "Vector2" || t == "Stick" || t == "Dpad" || t == "Delta") expectedDims_ = 2;
    else if (t == "Button" || t == "Axis" || t == "Key" || t == "Analog" || t == "Integer") expectedDims_ = 1;
    value_ = Zero(expectedDims_ ? expectedDims_ : 1);
}

std::vector<InputBinding> InputAction::bindings() const {
    std::vector<InputBinding> out;
    if (!map_) return out;
    auto& all = map_->bindings();
    for (auto& b : bound_) {
        // Bindings that the map ignored have no Bound or Part, so they are missing here and do not
        // count in indexes into this list.
        if (b.bindingIndex >= 0) out.push_back(all[b.bindingIndex]);
        for (auto& p : b.parts) out.push_back(all[p.bindingIndex]);
    }
    return out;
}

int InputAction::ValueDims(const Bound* driver) const {
    if (expectedDims_) return expectedDims_;
    // With nothing driving, the last shape is kept, so a vector action goes back to a vector zero
    // and reading it as a Vector2 does not start to throw.
    if (!driver) return value_.dims;
    if (driver->composite) return driver->oneAxis ? 1 : 2;
    return driver->control ? driver->control->dims() : 1;
}

ControlValue InputAction::Read(const InputControlPath& c, const DeviceState& d, const InputSettings& s,
                               ControlValue& baseline, bool& suppressed) {
    ControlValue v = c.Read(d, s);
    if (suppressed) {
        // A key held at 1 while arming reads as 0 as long as it stays 1; the first different
        // reading, such as 0 on release, lifts the suppression until the next Arm.
        if (!SameValue(v, baseline)) suppressed = false;
        else return Zero(v.dims);
    }
    return v;
}

ControlValue InputAction::ReadBound(Bound& b, const DeviceState& d, const InputSettings& s) {
    if (!b.composite) {
        if (!b.control || !map_->BindingUsable(b.bindingIndex)) return Zero(b.control ? b.control->dims() : 1);
        return Read(*b.control, d, s, b.baseline, b.suppressed);
    }
    float up = 0.f, down = 0.f, left = 0.f, right = 0.f, neg = 0.f, pos = 0.f;
    const bool digital = b.mode != 0;
    // The head of a composite is not checked against the filters; each part is checked on its own,
    // so a composite can work with only some of its sides.
    for (auto& p : b.parts) {
        if (!map_->BindingUsable(p.bindingIndex)) continue;
        float a = Read(p.control, d, s, p.baseline, p.suppressed).actuation();
        // Modes other than 0 turn a part into 0 or 1 here, for 1DAxis too, since mode starts at 1.
        if (digital) a = a >= s.defaultButtonPressPoint ? 1.f : 0.f;
        float* slot = nullptr;
        switch (p.slot) {
            case PartSlot::Up: slot = &up; break;
            case PartSlot::Down: slot = &down; break;
            case PartSlot::Left: slot = &left; break;
            case PartSlot::Right: slot = &right; break;
            case PartSlot::Negative: slot = &neg; break;
            case PartSlot::Positive: slot = &pos; break;
            case PartSlot::None: break;
        }
        // Parts on the same side take the larger value instead of adding up, so two keys for up,
        // both held, still give 1.
        if (slot) *slot = std::max(*slot, a);
    }
    ControlValue v;
    if (b.oneAxis) {
        v.dims = 1;
        v.value = {pos - neg, 0.f};
        return v;
    }
    v.dims = 2;
    v.value = {right - left, up - down};
    // Up and right together give (1, 1), of length 1.41; mode 1 scales this to about (0.71, 0.71)
    // so that diagonals are not stronger. The zero check avoids dividing by a length of 0.
    if (b.mode == 1 && (v.value.x != 0.f || v.value.y != 0.f)) {
        float m = std::sqrt(v.value.x * v.value.x + v.value.y * v.value.y);
        v.value = {v.value.x / m, v.value.y / m};
    }
    return v;
}

void InputAction::Arm(const DeviceState& d, const InputSettings& s) {
    phase_ = InputActionPhase::Waiting;
    value_ = Zero(ValueDims(nullptr));
    pressed_ = false;
    driver_.clear();
    driverIndex_ = -1;
    auto capture = [&](const InputControlPath& c, ControlValue& baseline, bool& suppressed) {
        baseline = c.Read(d, s);
        suppressed = !initialStateCheck_ && baseline.actuation() > 0.f;
    };
    for (auto& b : bound_) {
        if (b.control) capture(*b.control, b.baseline, b.suppressed);
        for (auto& p : b.parts) capture(p.control, p.baseline, p.suppressed);
    }
}

void InputAction::Disarm(double time) {
    if (phase_ == InputActionPhase::Disabled) return;
    bool inProgress = phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed;
    // Must come before the reset below, because Raise leaves the phase at Waiting, which then has
    // to become Disabled. PassThrough actions get no cancel.
    if (inProgress && type_ != InputActionType::PassThrough) Raise(InputActionPhase::Canceled, time);
    phase_ = InputActionPhase::Disabled;
    value_ = Zero(value_.dims);
    pressed_ = false;
    driver_.clear();
    driverIndex_ = -1;
}

void InputAction::Raise(InputActionPhase phase, double time) {
    // Canceled exists only in the context: the action itself goes back to Waiting. The phase is
    // set before the handlers run, so they see the new one and a disable they make is not
    // overwritten.
    phase_ = phase == InputActionPhase::Canceled ? InputActionPhase::Waiting : phase;
    CallbackContext ctx;
    ctx.action_ = this;
    ctx.phase_ = phase;
    ctx.value_ = phase == InputActionPhase::Canceled ? Zero(value_.dims) : value_;
    ctx.pressed_ = phase == InputActionPhase::Canceled ? false : pressed_;
    ctx.time_ = time;
    ctx.control_ = driver_;
    auto& list = phase == InputActionPhase::Started ? started : phase == InputActionPhase::Performed ? performed : canceled;
    if (!list.HasHandlers()) return;
    Guarded("the " + std::string(EnumName(phase)) + " callback of input action '" + name_ + "'",
            [&] { list.Raise(ctx); });
}

void InputAction::Evaluate(const DeviceState& d, const InputSettings& s, double time) {
    if (phase_ == InputActionPhase::Disabled) return;
    int best = -1;
    float bestA = 0.f;
    ControlValue bestV;
    for (int i = 0; i < static_cast<int>(bound_.size()); ++i) {
        ControlValue v = ReadBound(bound_[i], d, s);
        float a = v.actuation();
        if (a <= 0.f) continue;
        if (best < 0 || a > bestA || (a == bestA && i == driverIndex_)) {
            best = i;
            bestA = a;
            bestV = v;
        }
    }
    const int dims = ValueDims(best >= 0 ? &bound_[best] : nullptr);
    ControlValue next = best >= 0 ? Shape(bestV, dims) : Zero(dims);
    const float act = next.actuation();
    const bool changed = !SameValue(next, value_);
    value_ = next;
    // The driver's path is copied only when the driver changes.
    if (best >= 0 && (best != driverIndex_ || driver_.empty())) {
        auto& b = bound_[best];
        driver_ = b.control ? b.control->path() : map_->bindings()[b.bindingIndex].path;
    }
    driverIndex_ = best;
    // Two thresholds keep a wavering control from flickering: with a press point of 0.5 and a
    // release point of 0.4, a drop from 0.6 to 0.45 stays pressed.
    if (!pressed_ && act >= s.defaultButtonPressPoint) pressed_ = true;
    else if (pressed_ && act <= s.releasePoint()) pressed_ = false;

    // A handler may disable the action, and a further Raise or phase write would bring it back to
    // life.
    auto stillArmed = [this] { return phase_ != InputActionPhase::Disabled; };
    switch (type_) {
        case InputActionType::Button:
            if (phase_ == InputActionPhase::Waiting) {
                // Any actuation starts a button, but it performs only once pressed: with a press
                // point of 0.5, a trigger eased to 0.2 and let go raises started and then
                // canceled.
                if (act > 0.f) {
                    Raise(InputActionPhase::Started, time);
                    if (stillArmed() && phase_ == InputActionPhase::Started && pressed_) Raise(InputActionPhase::Performed, time);
                }
            } else if (phase_ == InputActionPhase::Started) {
                if (pressed_) Raise(InputActionPhase::Performed, time);
                else if (act <= 0.f) Raise(InputActionPhase::Canceled, time);
            } else if (phase_ == InputActionPhase::Performed && !pressed_) {
                Raise(InputActionPhase::Canceled, time);
            }
            break;
        case InputActionType::Value:
            if (phase_ == InputActionPhase::Waiting) {
                if (act > 0.f) {
                    Raise(InputActionPhase::Started, time);
                    if (stillArmed() && phase_ == InputActionPhase::Started) Raise(InputActionPhase::Performed, time);
                }
            } else if (act <= 0.f) {
                Raise(InputActionPhase::Canceled, time);
            } else if (changed) {
                Raise(InputActionPhase::Performed, time);
            }
            break;
        case InputActionType::PassThrough:
            // No started or canceled here: even the return to zero is a performed, and the phase
            // is then set from the actuation.
            if (changed) {
                Raise(InputActionPhase::Performed, time);
                if (stillArmed()) phase_ = act > 0.f ? InputActionPhase::Performed : InputActionPhase::Waiting;
            }
            break;
    }
    // Cleared only now so that a cancel on release still names the control that was let go.
    if (best < 0 && stillArmed()) driver_.clear();
}

}  // namespace engine

/*
 * Holds one map's actions and bindings, resolves each binding to its controls as it is added, and
 * runs the actions while the map is enabled. AddBinding needs the actions in place first and
 * depends on call order, since lastComposite_ carries the open composite from one call to the
 * next. Enable arms the actions and registers the map with the input system; Update then evaluates
 * them one by one, and they call BindingUsable to ask whether the asset's device list and mask let
 * a binding take part.
 */
#include "engine/input/InputActionMap.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"

namespace engine {
namespace {

bool SameName(std::string_view a, std::string_view b) {
    // The cast keeps std::tolower defined for characters outside ASCII, which may be negative as
    // char.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// "2DVector(mode=2)" -> kind "2DVector", mode 2.
void ParseComposite(const std::string& path, std::string& kind, int& mode) {
    auto open = path.find('(');
    kind = path.substr(0, open);
    if (kind == "Dpad") kind = "2DVector";
    if (open == std::string::npos) return;
    auto m = path.find("mode=", open);
    // Reads one digit, five characters past the start of "mode="; without one, mode keeps the
    // caller's value, which is 1 for a new Bound.
    if (m != std::string::npos && m + 5 < path.size() && std::isdigit(static_cast<unsigned char>(path[m + 5])))
        mode = path[m + 5] - '0';
}

}  // namespace

InputActionMap::InputActionMap(std::string name, std::string id) : name_(std::move(name)), id_(std::move(id)) {}

InputActionMap::~InputActionMap() = default;

std::vector<InputAction*> InputActionMap::actions() const {
    std::vector<InputAction*> out;
    for (auto& a : actions_) out.push_back(a.get());
    return out;
}

InputAction* InputActionMap::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
    for (auto& a : actions_)
        if (SameName(a->name(), nameOrId) || (!a->id().empty() && a->id() == nameOrId)) return a.get();
    if (throwIfNotFound)
        throw std::invalid_argument("Cannot find action '" + std::string(nameOrId) + "' in map '" + name_ + "'");
    return nullptr;
}

InputAction& InputActionMap::AddAction(std::string name, std::string id, InputActionType type,
                                       std::string expectedControlType, bool initialStateCheck) {
    // FindAction ignores case and matches ids too, so "jump" is refused after "Jump".
    if (FindAction(name))
        throw std::invalid_argument("Action '" + name + "' appears twice in map '" + name_ + "'");
    // Each action is held by pointer, so its address stays the same as the list grows;
    // lastComposite_ and the asset keep that address.
    actions_.push_back(std::make_unique<InputAction>(std::move(name), std::move(id), type, std::move(expectedControlType),
                                                     initialStateCheck));
    actions_.back()->map_ = this;
    return *actions_.back();
}

void InputActionMap::AddBinding(const InputBinding& binding) {
    const int index = static_cast<int>(bindings_.size());
    // Stored even if it is ignored below, so that bindingIndex values and usable_ line up with
    // this list.
    bindings_.push_back(binding);
    // Filter versions start at 1 and only rise, so 0 forces RefreshUsable to rebuild.
    usableFilter_ = 0;
    auto describe = [&] { return "binding " + std::to_string(index + 1) + " ('" + binding.path + "') of map '" + name_ + "'"; };
    if (!binding.interactions.empty() || !binding.processors.empty())
        Log::Warning("Input {} has interactions or processors, which are not supported; they are ignored", describe());

    if (binding.isPartOfComposite) {
        // A head that was rejected leaves lastComposite_ null, so its parts are ignored with it.
        if (!lastComposite_) {
            Log::Warning("Input {} is a composite part without a composite before it; it is ignored", describe());
            return;
        }
        auto control = InputControlPath::Parse(binding.path);
        if (!control) {
            Log::Warning("Input {} names no known control; it is ignored", describe());
            return;
        }
        InputAction::Part part;
        part.bindingIndex = index;
        part.name = binding.name;
        std::transform(part.name.begin(), part.name.end(), part.name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        part.control = *control;
        using Slot = InputAction::PartSlot;
        // An unknown part name gives None: the part is kept and read but moves no side.
        part.slot = part.name == "up" ? Slot::Up : part.name == "down" ? Slot::Down : part.name == "left" ? Slot::Left
                  : part.name == "right" ? Slot::Right : part.name == "negative" ? Slot::Negative
                  : part.name == "positive" ? Slot::Positive : Slot::None;
        // The last Bound is the open composite, because a binding that is not a part clears
        // lastComposite_ before it can add another Bound.
        lastComposite_->bound_.back().parts.push_back(std::move(part));
        return;
    }
    lastComposite_ = nullptr;
    InputAction* action = FindAction(binding.action);
    if (!action) {
        Log::Warning("Input {} names the action '{}', which the map does not have; it is ignored", describe(), binding.action);
        return;
    }
    InputAction::Bound bound;
    bound.bindingIndex = index;
    if (binding.isComposite) {
        ParseComposite(binding.path, bound.compositeKind, bound.mode);
        if (bound.compositeKind != "2DVector" && bound.compositeKind != "1DAxis") {
            Log::Warning("Input {} is a composite of the unknown kind '{}'; it is ignored", describe(), bound.compositeKind);
            return;
        }
        bound.composite = true;
        bound.oneAxis = bound.compositeKind == "1DAxis";
        action->bound_.push_back(std::move(bound));
        lastComposite_ = action;
        return;
    }
    bound.control = InputControlPath::Parse(binding.path);
    if (!bound.control) {
        Log::Warning("Input {} names no known control; it is ignored", describe());
        return;
    }
    action->bound_.push_back(std::move(bound));
}

void InputActionMap::Enable() {
    if (enabled_) return;
    Engine& eng = Engine::Current();
    auto& system = eng.Module<InputSystem>();
    enabled_ = true;
    // Arm comes before Register, so the controls held now are recorded as baselines before the
    // first update can evaluate them.
    for (auto& a : actions_) a->Arm(eng.input(), system.settings());
    system.Register(*this, alive_);
}

void InputActionMap::Disable() {
    if (!enabled_) return;
    // Cleared first, so a cancel handler that calls Disable again returns at once.
    enabled_ = false;
    Engine* eng = Engine::TryCurrent();
    // Without a current engine the cancels carry time 0.
    double time = eng ? eng->timeState().unscaledTime : 0.0;
    std::weak_ptr<int> alive = alive_;
    for (size_t i = 0; i < actions_.size() && !alive.expired(); ++i) actions_[i]->Disarm(time);
}

void InputActionMap::Update(const DeviceState& devices, const InputSettings& settings, double time) {
    // A callback may disable the map or let it go; stop as soon as either happens.
    std::weak_ptr<int> alive = alive_;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (alive.expired() || !enabled_) return;
        actions_[i]->Evaluate(devices, settings, time);
    }
}

void InputActionMap::RefreshUsable() {
    const uint64_t filter = asset_ ? asset_->filterVersion() : 1;
    // This check runs for each binding read, so the paths are parsed again only after a filter or
    // the binding list has changed.
    if (filter == usableFilter_ && usable_.size() == bindings_.size()) return;
    usableFilter_ = filter;
    usable_.assign(bindings_.size(), 1);
    if (!asset_) return;
    auto& devices = asset_->devices();
    auto& mask = asset_->bindingMask();
    for (size_t i = 0; i < bindings_.size(); ++i) {
        if (devices) {
            // The device of a binding is the one its path names (a composite head names none).
            auto control = InputControlPath::Parse(bindings_[i].path);
            // With the devices set to "Gamepad" alone, a keyboard binding is dropped; a path that
            // names no control passes this test and is left to the mask.
            if (control && std::find(devices->begin(), devices->end(), control->device()) == devices->end()) {
                usable_[i] = 0;
                continue;
            }
        }
        if (mask && !bindings_[i].Matches(*mask)) usable_[i] = 0;
    }
}

bool InputActionMap::BindingUsable(int bindingIndex) {
    // A map outside an asset has no filters, so all its bindings count.
    if (!asset_) return true;
    RefreshUsable();
    if (bindingIndex < 0 || static_cast<size_t>(bindingIndex) >= usable_.size()) return false;
    return usable_[static_cast<size_t>(bindingIndex)] != 0;
}

}  // namespace engine

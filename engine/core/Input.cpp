/*
 * Turns raw device writes into a stable per-frame view with press and release edges. Writers
 * change the raw state at any time; BeginFrame moves the last snapshot to the previous one and
 * takes a new one, and the button queries compare the two. Touches go through their own step
 * there, which gives each a phase and drops it after its end was reported. The static Input and
 * Screen calls forward to whichever engine is current.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Engine.h"

namespace engine {

// A key gets its map entry on the first write; until then queries read it as up.
void DeviceState::SetKey(KeyCode key, bool down) { keys_[static_cast<int>(key)] = down; }

void DeviceState::SetMouseButton(int button, bool down) {
    if (button >= 0 && button < static_cast<int>(mouse_.size())) mouse_[button] = down;
}

void DeviceState::SetPointerPosition(const Vector2& pixels) { pointer_ = pixels; }

// Ended records are not matched, so a finger id used again before the next frame starts a second
// record beside the old one. A new record has equal pos and lastPos, so movement counts from where
// the finger landed.
void DeviceState::SetTouch(int fingerId, const Vector2& pixels) {
    for (auto& t : rawTouches_)
        if (t.id == fingerId && !t.ended) {
            t.pos = pixels;
            return;
        }
    rawTouches_.push_back({fingerId, pixels, pixels});
}

// The record is only marked here; BeginFrame removes it once the end has been shown.
void DeviceState::EndTouch(int fingerId, bool canceled) {
    for (auto& t : rawTouches_)
        if (t.id == fingerId && !t.ended) {
            t.ended = true;
            t.canceled = canceled;
        }
}

void DeviceState::SetGamepadButton(GamepadButton b, bool down) {
    // A negative value becomes a huge size_t, so the one upper bound check rejects it too.
    auto i = static_cast<size_t>(b);
    if (i < pad_.size()) pad_[i] = down;
}

bool DeviceState::GetKey(KeyCode key) const {
    auto it = lastKeys_.find(static_cast<int>(key));
    return it != lastKeys_.end() && it->second;
}

// A key missing from the previous snapshot counts as up, so its very first press is an edge.
bool DeviceState::GetKeyDown(KeyCode key) const {
    auto it = prevKeys_.find(static_cast<int>(key));
    return GetKey(key) && !(it != prevKeys_.end() && it->second);
}

bool DeviceState::GetKeyUp(KeyCode key) const {
    auto it = prevKeys_.find(static_cast<int>(key));
    return !GetKey(key) && it != prevKeys_.end() && it->second;
}

bool DeviceState::GetMouseButton(int b) const { return b >= 0 && b < 3 && lastMouse_[b]; }
bool DeviceState::GetMouseButtonDown(int b) const { return b >= 0 && b < 3 && lastMouse_[b] && !prevMouse_[b]; }
bool DeviceState::GetMouseButtonUp(int b) const { return b >= 0 && b < 3 && !lastMouse_[b] && prevMouse_[b]; }

// With the default sensitivity 0.1, a pointer delta of 4 and a stick at 0.5 give 4 + 6 = 10
// pixels, so the axis reads 1.0. While a touch is listed, even a resting one, pointer movement is
// ignored.
float DeviceState::GetAxis(std::string_view name) const {
    // On a touch screen the first touch stands in for the mouse.
    Vector2 d = frameTouches_.empty() ? pointerDelta_ : frameTouches_.front().deltaPosition;
    // A tilted right stick turns the view as a drag of up to this many pixels a frame would.
    constexpr float kStickDragPixels = 12.f;
    d = d + rightStick_ * kStickDragPixels;
    if (name == "Mouse X") return d.x * axisSensitivity_;
    if (name == "Mouse Y") return d.y * axisSensitivity_;
    return 0.f;
}

bool DeviceState::GetGamepadButton(GamepadButton b) const {
    auto i = static_cast<size_t>(b);
    return i < pad_.size() && lastPad_[i];
}

bool DeviceState::GetGamepadButtonDown(GamepadButton b) const {
    auto i = static_cast<size_t>(b);
    return i < pad_.size() && lastPad_[i] && !prevPad_[i];
}

// Fresh presses of keys and mouse buttons count; held ones and gamepad buttons do not.
bool DeviceState::anyKeyDown() const {
    for (auto& [k, down] : lastKeys_)
        if (down && GetKeyDown(static_cast<KeyCode>(k))) return true;
    for (int b = 0; b < 3; ++b)
        if (GetMouseButtonDown(b)) return true;
    return false;
}

// The previous snapshot stays as it was, so a key written down after BeginFrame reads as pressed
// in this same frame. The next BeginFrame moves it to the previous snapshot, and the press is not
// reported twice.
void DeviceState::ShowWritesThisFrame() {
    lastKeys_ = keys_;
    lastMouse_ = mouse_;
    lastPad_ = pad_;
}

void DeviceState::BeginFrame() {
    // Edges compare against the state seen by the previous frame.
    prevKeys_ = lastKeys_;
    // The old snapshot must be saved before this overwrite; in the other order both would be equal
    // and no edge would ever show.
    lastKeys_ = keys_;
    prevMouse_ = lastMouse_;
    lastMouse_ = mouse_;
    prevPad_ = lastPad_;
    lastPad_ = pad_;
    // The first frame has nothing to compare with, so it reports no movement instead of a jump
    // from the origin.
    pointerDelta_ = pointerSeen_ ? pointer_ - prevPointer_ : Vector2{};
    prevPointer_ = pointer_;
    pointerSeen_ = true;

    frameTouches_.clear();
    for (auto& t : rawTouches_) {
        Touch out;
        out.fingerId = t.id;
        out.position = t.pos;
        out.deltaPosition = t.pos - t.lastPos;
        if (t.isNew) out.phase = TouchPhase::Began;
        else if (t.ended) out.phase = t.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
        else if (t.pos.x != t.lastPos.x || t.pos.y != t.lastPos.y) out.phase = TouchPhase::Moved;
        else out.phase = TouchPhase::Stationary;
        frameTouches_.push_back(out);
        // Updated only after the phase is chosen, since the Moved test compares against the old
        // position.
        t.lastPos = t.pos;
        // A touch that began and ended before a frame saw it still shows its Began first.
        if (t.isNew) t.isNew = false;
        else if (t.ended) t.id = -1;
    }
    // Finished touches are erased after the loop because erasing inside it would invalidate its
    // iterators. The id -1 is the removal mark, so no real finger may use it.
    rawTouches_.erase(std::remove_if(rawTouches_.begin(), rawTouches_.end(), [](const RawTouch& t) { return t.id == -1; }),
                      rawTouches_.end());
}

// Looked up on each call, so the result follows a change of the current engine.
static DeviceState& Dev() { return Engine::Current().input(); }

bool Input::GetKey(KeyCode k) { return Dev().GetKey(k); }
bool Input::GetKeyDown(KeyCode k) { return Dev().GetKeyDown(k); }
bool Input::GetKeyUp(KeyCode k) { return Dev().GetKeyUp(k); }
bool Input::GetMouseButton(int b) { return Dev().GetMouseButton(b); }
bool Input::GetMouseButtonDown(int b) { return Dev().GetMouseButtonDown(b); }
bool Input::GetMouseButtonUp(int b) { return Dev().GetMouseButtonUp(b); }
Vector2 Input::mousePosition() { return Dev().mousePosition(); }
float Input::GetAxis(std::string_view name) { return Dev().GetAxis(name); }
int Input::touchCount() { return static_cast<int>(Dev().touches().size()); }
Touch Input::GetTouch(int index) {
    auto& t = Dev().touches();
    if (index < 0 || index >= static_cast<int>(t.size())) throw std::out_of_range("touch index out of range");
    return t[index];
}
bool Input::anyKeyDown() { return Dev().anyKeyDown(); }

int Screen::width() { return Engine::Current().screenWidth(); }
int Screen::height() { return Engine::Current().screenHeight(); }
float Screen::dpi() { return Engine::Current().screenDpi(); }
// The current dpi is passed back in, so only the size changes.
void Screen::SetResolution(int w, int h) { Engine::Current().SetScreen(w, h, Engine::Current().screenDpi()); }
int Screen::sleepTimeout() { return Engine::Current().timeState().sleepTimeout; }
void Screen::SetSleepTimeout(int t) { Engine::Current().timeState().sleepTimeout = t; }

}  // namespace engine

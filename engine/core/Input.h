#pragma once
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/math/Vector2.h"

namespace engine {

ENGINE_ENUM(KeyCode, int,
    None = 0, Backspace = 8, Tab = 9, Return = 13, Escape = 27, Space = 32,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127, UpArrow = 273, DownArrow, RightArrow, LeftArrow,
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    RightShift = 303, LeftShift, RightControl, LeftControl, RightAlt, LeftAlt)

ENGINE_ENUM(TouchPhase, int, Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4)

ENGINE_ENUM(GamepadButton, int, South = 0, East = 1, West = 2, North = 3, Start = 4, Select = 5,
            LeftShoulder = 6, RightShoulder = 7, LeftStickPress = 8, RightStickPress = 9,
            DpadUp = 10, DpadDown = 11, DpadLeft = 12, DpadRight = 13)

// How the device reaches the internet.
ENGINE_ENUM(NetworkReachability, int, NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2)

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

// The devices as the frame sees them. Tests, scripted input and the window write the raw
// state; the frame's input step derives what was pressed or released this frame.
class DeviceState {
public:
    // Raw state writers.
    void SetKey(KeyCode key, bool down);
    void SetMouseButton(int button, bool down);
    void SetPointerPosition(const Vector2& pixels);  // origin bottom left, y up
    void SetTouch(int fingerId, const Vector2& pixels);  // begins or moves a touch
    void EndTouch(int fingerId, bool canceled = false);
    void SetGamepadConnected(bool connected) { gamepadConnected_ = connected; }
    void SetGamepadButton(GamepadButton b, bool down);
    void SetLeftStick(const Vector2& v) { leftStick_ = v; }
    void SetRightStick(const Vector2& v) { rightStick_ = v; }
    void SetAxisSensitivity(float s) { axisSensitivity_ = s; }
    void SetInternetReachability(NetworkReachability r) { reachability_ = r; }
    NetworkReachability internetReachability() const { return reachability_; }
    // Links handed to the platform's opener, in order (the window also opens them).
    void RecordOpenedUrl(std::string url) { openedUrls_.push_back(std::move(url)); }
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }

    // Frame view.
    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vector2 mousePosition() const { return pointer_; }
    Vector2 pointerDelta() const { return pointerDelta_; }
    // "Mouse X" and "Mouse Y": this frame's pointer delta (the first touch's while a finger is
    // down) times the sensitivity; 0 for other names.
    float GetAxis(std::string_view name) const;
    const std::vector<Touch>& touches() const { return frameTouches_; }
    bool gamepadConnected() const { return gamepadConnected_; }
    bool GetGamepadButton(GamepadButton b) const;
    bool GetGamepadButtonDown(GamepadButton b) const;
    Vector2 leftStick() const { return leftStick_; }
    Vector2 rightStick() const { return rightStick_; }
    bool anyKeyDown() const;

    // The frame's input step: edges since the previous frame.
    void BeginFrame();
    // Takes buttons and keys written since BeginFrame into this frame's view (edges included).
    void ShowWritesThisFrame();

private:
    std::unordered_map<int, bool> keys_, lastKeys_, prevKeys_;
    std::array<bool, 3> mouse_{}, lastMouse_{}, prevMouse_{};
    std::array<bool, 14> pad_{}, lastPad_{}, prevPad_{};
    Vector2 pointer_, prevPointer_, pointerDelta_;
    bool pointerSeen_ = false;
    float axisSensitivity_ = 0.1f;
    struct RawTouch {
        int id;
        Vector2 pos;
        Vector2 lastPos;
        bool ended = false;
        bool canceled = false;
        bool isNew = true;
    };
    std::vector<RawTouch> rawTouches_;
    std::vector<Touch> frameTouches_;
    bool gamepadConnected_ = false;
    Vector2 leftStick_, rightStick_;
    NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::vector<std::string> openedUrls_;
};

// Read access to the current engine's devices.
class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    static float GetAxis(std::string_view name);
    static int touchCount();
    static Touch GetTouch(int index);
    static bool anyKeyDown();
};

// The screen of the device: pixels and dots per inch.
class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static void SetResolution(int width, int height);
    static int sleepTimeout();
    static void SetSleepTimeout(int timeout);
};

}  // namespace engine

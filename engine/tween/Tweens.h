#pragma once
#include <concepts>
#include <cstddef>
#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/Enum.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class Object;
class Transform;

// Fast: the shortest turn to the end rotation. FastBeyond360: the Euler angles themselves are
// tweened, so 0 -> 720 turns twice. LocalAxisAdd / WorldAxisAdd: the end vector is an axis times
// an angle (e.g. (0, 360, 0)) added to the start rotation about the local or world axis.
ENGINE_ENUM(RotateMode, int, Fast = 0, FastBeyond360, LocalAxisAdd, WorldAxisAdd)

// Tweens of the current engine, advanced once a frame after the updates (FramePhase::Tweens).
//
//   Tweens::Scale(t, Vector3::one(), 0.3f).SetEase(Ease::OutBack).SetUpdate(true).SetId("popup")
//       .OnComplete([] { ... });
//   Tweens::To([&] { return fill; }, [&](float v) { fill = v; }, 0.f, 5.f).SetTarget(image);
//   Tweens::DelayedCall(3.f, [] { ... }).SetId(id);   // unscaled time unless SetUpdate(false)
//   Tweens::Kill("popup");                             // without completing
//
// A new tween takes its start value when it starts (after its delay) and first moves in the
// tween step of the frame it was made in. Defaults: the ease OutQuad (Linear for sequences and
// delayed calls), one loop, scaled time. Transform tweens target their transform. Tweens keep
// running on inactive objects; one whose target is destroyed ends quietly (no OnComplete, no
// OnKill). Exceptions in callbacks are logged and the tween goes on; one thrown by a getter or
// setter ends that tween.
class Tweens {
public:
    // A value through a getter and a setter; its type is the type of `end`: float (double),
    // int (integers, rounded on the way), Vector2, Vector3 or Color.
    template <class G, class S, class T>
    static Tween To(G&& getter, S&& setter, T end, float duration) {
        using V = std::conditional_t<std::is_floating_point_v<T>, float, std::conditional_t<std::is_integral_v<T>, int, T>>;
        static_assert(std::is_same_v<V, float> || std::is_same_v<V, int> || std::is_same_v<V, Vector2> ||
                          std::is_same_v<V, Vector3> || std::is_same_v<V, Color>,
                      "tweened values are float, int, Vector2, Vector3 or Color");
        return ToValue<V>(std::function<V()>(std::forward<G>(getter)), std::function<void(V)>(std::forward<S>(setter)),
                          static_cast<V>(end), duration);
    }
    // From `from` to `to`, handing each value to `onValue`.
    static Tween Value(float from, float to, float duration, std::function<void(float)> onValue);

    // Transforms.
    static Tween Move(Transform* t, Vector3 end, float duration);       // world position
    static Tween LocalMove(Transform* t, Vector3 end, float duration);
    static Tween Scale(Transform* t, Vector3 end, float duration);      // local scale
    static Tween Scale(Transform* t, float end, float duration);
    static Tween Rotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
    static Tween RotateQuaternion(Transform* t, Quaternion end, float duration);
    static Tween LocalRotateQuaternion(Transform* t, Quaternion end, float duration);

    // Calls `fn` after `seconds` (unscaled by default; SetUpdate(false) for scaled time).
    static Tween DelayedCall(float seconds, std::function<void()> fn, bool unscaledTime = true);
    static Sequence NewSequence();

    // Kills live tweens by id or by target, without completing unless asked; returns how many.
    static int Kill(std::string_view id, bool complete = false);
    template <std::integral I>
    static int Kill(I id, bool complete = false) { return KillNumber(static_cast<int64_t>(id), complete); }
    static int Kill(const Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    static int Complete(std::string_view id);
    static int Complete(const Object* target);

    static bool IsTweening(std::string_view id);
    template <std::integral I>
    static bool IsTweening(I id) { return IsTweeningNumber(static_cast<int64_t>(id)); }
    static bool IsTweening(const Object* target);
    // Live top-level tweens and sequences.
    static size_t ActiveCount();

    // The ease of tweens made from now on (OutQuad unless changed); per engine.
    static void SetDefaultEase(Ease ease);

private:
    template <class V>
    static Tween ToValue(std::function<V()> getter, std::function<void(V)> setter, V end, float duration);
    static int KillNumber(int64_t id, bool complete);
    static bool IsTweeningNumber(int64_t id);
};

}  // namespace engine

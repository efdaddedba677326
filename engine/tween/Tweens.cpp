/*
 * Builds tweens and hands them to the current engine's TweenModule, which owns them; callers get
 * weak handles. The transform functions go through OnTransform or Rotation, which supply a getter,
 * a setter and a target, while ToValue takes the caller's own functions. Calls by id or target
 * become predicates that the module runs over its live tweens.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenModule.h"
#include "engine/tween/ValueTween.h"

namespace engine {

namespace {
TweenModule& Module() { return Engine::Current().Module<TweenModule>(); }

template <class C>
std::shared_ptr<C> Make(float duration) {
    auto c = std::make_shared<C>();
    // Negative and NaN durations fail the comparison and become 0, which jumps to the end state in
    // the first step after any delay.
    c->duration = duration > 0.f ? duration : 0.f;
    // The default is copied in now, so a later SetDefaultEase leaves this tween as it is.
    if (c->ease == Ease::Unset) c->ease = Module().defaultEase;
    return c;
}

Tween Start(std::shared_ptr<TweenCore> c) {
    // Made before the move below empties c. It is weak, so holding a handle does not keep a tween
    // alive.
    Tween handle{std::weak_ptr<TweenCore>(c)};
    Module().Add(std::move(c));
    return handle;
}

// A value tween on a transform; the accessors go through a handle, so a destroyed transform
// is never touched.
template <class V, class Get, class Set>
Tween OnTransform(Transform* t, V end, float duration, Get get, Set set) {
    if (!t) {
        Log::Error("Tween: no transform to tween");
        return {};
    }
    auto c = Make<ValueTween<V>>(duration);
    Ref<Transform> ref(t);
    c->getter = [ref, get]() -> V {
        Transform* tr = ref.Get();
        return tr ? get(*tr) : V{};
    };
    c->setter = [ref, set](const V& v) {
        if (Transform* tr = ref.Get()) set(*tr, v);
    };
    c->end = end;
    // Lets the module end the tween once the transform is gone, and lets Kill, Complete and
    // IsTweening find it by its transform.
    c->target = t->handle();
    return Start(std::move(c));
}

// Picks what is interpolated: a quaternion, the Euler angles, or an angle about a fixed axis. The
// local flag chooses the rotation that is read and written; it is separate from the axis modes, so
// LocalAxisAdd can also work on the world rotation.
Tween Rotation(Transform* t, Vector3 endEuler, float duration, RotateMode mode, bool local) {
    if (!t) {
        Log::Error("Tween: no transform to tween");
        return {};
    }
    auto getQ = [local](Transform& tr) { return local ? tr.localRotation() : tr.rotation(); };
    auto setQ = [local](Transform& tr, const Quaternion& q) {
        if (local) tr.SetLocalRotation(q);
        else tr.SetRotation(q);
    };
    switch (mode) {
        case RotateMode::Fast:
            return OnTransform<Quaternion>(t, Quaternion::Euler(endEuler), duration, getQ, setQ);
        case RotateMode::FastBeyond360:
            // Interpolates the three angles as plain numbers, so turns beyond 360 degrees are
            // kept. The start angles are whatever the transform reports for its rotation.
            return OnTransform<Vector3>(
                t, endEuler, duration,
                [local](Transform& tr) { return local ? tr.localEulerAngles() : tr.eulerAngles(); },
                [local](Transform& tr, const Vector3& e) {
                    if (local) tr.SetLocalEulerAngles(e);
                    else tr.SetEulerAngles(e);
                });
        case RotateMode::LocalAxisAdd:
        case RotateMode::WorldAxisAdd: {
            auto c = Make<AxisRotateTween>(duration);
            Ref<Transform> ref(t);
            c->getter = [ref, getQ] {
                Transform* tr = ref.Get();
                return tr ? getQ(*tr) : Quaternion::identity();
            };
            c->setter = [ref, setQ](const Quaternion& q) {
                if (Transform* tr = ref.Get()) setQ(*tr, q);
            };
            // The vector's length is the angle and its direction the axis: (30, 40, 0) is 50
            // degrees about (0.6, 0.8, 0). A zero vector has no direction, so up stands in and the
            // division by zero is avoided.
            c->angle = endEuler.magnitude();
            c->axis = c->angle > 0.f ? endEuler / c->angle : Vector3::up();
            c->localAxis = mode == RotateMode::LocalAxisAdd;
            c->target = t->handle();
            return Start(std::move(c));
        }
    }
    // Reached only with a mode value outside the four cases.
    return {};
}

// The lambda owns its id, so the caller's text need not outlive the call. The number 7 does not
// match the text "7".
auto ById(TweenId id) {
    return [id = std::move(id)](const TweenCore& t) { return t.id == id; };
}
auto ByTarget(const Object* target) {
    Handle h = target ? target->handle() : Handle{};
    // The test of h matters: tweens without a target hold an empty handle too, and an empty one
    // would match them all.
    return [h](const TweenCore& t) { return h && t.target == h; };
}
}  // namespace

template <class V>
Tween Tweens::ToValue(std::function<V()> getter, std::function<void(V)> setter, V end, float duration) {
    if (!getter || !setter) {
        Log::Error("Tween: a value tween needs a getter and a setter");
        return {};
    }
    auto c = Make<ValueTween<V>>(duration);
    // No target is set here, so unless the caller sets one, the tween does not end with any object
    // the functions use.
    c->getter = std::move(getter);
    c->setter = [s = std::move(setter)](const V& v) { s(v); };
    c->end = end;
    return Start(std::move(c));
}
// The template's body is in this file, so each value type needs its line here. A new type also
// needs an Interp overload and a place in the assertion in Tweens::To.
template Tween Tweens::ToValue<float>(std::function<float()>, std::function<void(float)>, float, float);
template Tween Tweens::ToValue<int>(std::function<int()>, std::function<void(int)>, int, float);
template Tween Tweens::ToValue<Vector2>(std::function<Vector2()>, std::function<void(Vector2)>, Vector2, float);
template Tween Tweens::ToValue<Vector3>(std::function<Vector3()>, std::function<void(Vector3)>, Vector3, float);
template Tween Tweens::ToValue<Color>(std::function<Color()>, std::function<void(Color)>, Color, float);

Tween Tweens::Value(float from, float to, float duration, std::function<void(float)> onValue) {
    if (!onValue) onValue = [](float) {};
    return ToValue<float>([from] { return from; }, std::move(onValue), to, duration);
}

// Writes the whole world position each step, so of two moves on one transform the one written last
// in the frame wins.
Tween Tweens::Move(Transform* t, Vector3 end, float duration) {
    return OnTransform<Vector3>(
        t, end, duration, [](Transform& tr) { return tr.position(); },
        [](Transform& tr, const Vector3& v) { tr.SetPosition(v); });
}

Tween Tweens::LocalMove(Transform* t, Vector3 end, float duration) {
    return OnTransform<Vector3>(
        t, end, duration, [](Transform& tr) { return tr.localPosition(); },
        [](Transform& tr, const Vector3& v) { tr.SetLocalPosition(v); });
}

Tween Tweens::Scale(Transform* t, Vector3 end, float duration) {
    return OnTransform<Vector3>(
        t, end, duration, [](Transform& tr) { return tr.localScale(); },
        [](Transform& tr, const Vector3& v) { tr.SetLocalScale(v); });
}

Tween Tweens::Scale(Transform* t, float end, float duration) { return Scale(t, Vector3{end, end, end}, duration); }

Tween Tweens::Rotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode) {
    return Rotation(t, endEuler, duration, mode, false);
}

Tween Tweens::LocalRotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode) {
    return Rotation(t, endEuler, duration, mode, true);
}

Tween Tweens::RotateQuaternion(Transform* t, Quaternion end, float duration) {
    return OnTransform<Quaternion>(
        t, end, duration, [](Transform& tr) { return tr.rotation(); },
        [](Transform& tr, const Quaternion& q) { tr.SetRotation(q); });
}

Tween Tweens::LocalRotateQuaternion(Transform* t, Quaternion end, float duration) {
    return OnTransform<Quaternion>(
        t, end, duration, [](Transform& tr) { return tr.localRotation(); },
        [](Transform& tr, const Quaternion& q) { tr.SetLocalRotation(q); });
}

// A tween that renders nothing: its duration is the wait and its completion is the call. Killing
// it drops the call, unless asked to complete, which calls at once. Two loops of 3 seconds call fn
// once, after 6. Zero seconds still waits for a tween step.
Tween Tweens::DelayedCall(float seconds, std::function<void()> fn, bool unscaledTime) {
    auto c = Make<TweenCore>(seconds);
    c->ease = Ease::Linear;
    c->unscaled = unscaledTime;
    c->onComplete = std::move(fn);
    return Start(std::move(c));
}

Sequence Tweens::NewSequence() {
    // Made without Make, so the engine's default ease is not applied.
    auto c = std::make_shared<SequenceCore>();
    Sequence handle{std::weak_ptr<TweenCore>(c)};
    Module().Add(std::move(c));
    return handle;
}

int Tweens::Kill(std::string_view id, bool complete) { return Module().Kill(ById(TweenId::Of(std::string(id))), complete); }
int Tweens::KillNumber(int64_t id, bool complete) { return Module().Kill(ById(TweenId::Of(id)), complete); }
int Tweens::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    return Module().Kill(ByTarget(target), complete);
}
// Takes in delayed calls and sequences; tweens nested in a sequence are not matched themselves.
int Tweens::KillAll(bool complete) {
    return Module().Kill([](const TweenCore&) { return true; }, complete);
}
int Tweens::Complete(std::string_view id) { return Module().Complete(ById(TweenId::Of(std::string(id)))); }
int Tweens::Complete(const Object* target) {
    if (!target) return 0;
    return Module().Complete(ByTarget(target));
}

// Also true while the tween is paused or still in its delay.
bool Tweens::IsTweening(std::string_view id) { return Module().Any(ById(TweenId::Of(std::string(id)))); }
bool Tweens::IsTweeningNumber(int64_t id) { return Module().Any(ById(TweenId::Of(id))); }
bool Tweens::IsTweening(const Object* target) {
    if (!target) return false;
    return Module().Any(ByTarget(target));
}
size_t Tweens::ActiveCount() { return Module().ActiveCount(); }
// Unset is replaced because Make uses this value to fill in an unset ease.
void Tweens::SetDefaultEase(Ease ease) { Module().defaultEase = ease == Ease::Unset ? Ease::OutQuad : ease; }

}  // namespace engine

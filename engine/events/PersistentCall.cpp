/*
 * Runs one authored call: finds the receiver and the registered method by name, picks the constant
 * argument and invokes the method under a guard. Invoke resolves on first use, then reuses the
 * cached receiver and entry until the target's handle changes or the receiver is gone. A failed
 * lookup is cached too, so it is not repeated for the same target.
 */
#include "engine/events/PersistentCall.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

// Event lists commonly switch objects on and off.
ENGINE_REGISTER_METHOD(GameObject, SetActive);

namespace {
GameObject* OwningObject(Object& t) {
    if (auto* go = dynamic_cast<GameObject*>(&t)) return go;
    if (auto* c = dynamic_cast<Component*>(&t)) return c->gameObject();
    return nullptr;
}
}  // namespace

Object* PersistentCall::ObjectArgument(const MethodEntry& e) const {
    Object* o = objectArg.Get();
    if (!o || !e.accepts || e.accepts(o)) return o;
    // "#id" yields the object's first component; the parameter may want the object or another one.
    GameObject* go = OwningObject(*o);
    if (!go) return nullptr;
    if (e.accepts(go)) return go;
    for (auto& c : go->components())
        if (e.accepts(c.get())) return c.get();
    // Nothing fits the parameter: Invoke still calls the method, with a null object.
    return nullptr;
}

bool PersistentCall::Resolve(Object& t) {
    // Stored before the lookup so that a failure is remembered as well: Invoke then sees a
    // matching handle with no entry and returns false without searching again.
    resolvedFor_ = t.handle();
    receiver_.Reset();
    entry_ = nullptr;
    auto fail = [&](const std::string& line) {
        // reported_ is not cleared on a later resolve, so a new target does not bring a second
        // message.
        if (!reported_) Log::Error(line);
        reported_ = true;
        return false;
    };
    GameObject* go = OwningObject(t);
    if (!component.empty()) {
        const TypeInfo* want = TypeRegistry::Find(component);
        if (!want) return fail("Event list: unknown component type '" + component + "' for method '" + method + "'");
        Component* found = nullptr;
        if (go)
            for (auto& c : go->components())
                if (c->GetType().IsA(*want)) { found = c.get(); break; }
        if (!found)
            return fail("Event list: object '" + (go ? go->name() : t.name()) + "' has no component '" + component + "' for method '" +
                        method + "'");
        // Looked up on the component's actual type, which may derive from the named one.
        entry_ = found->GetType().FindMethod(method);
        if (!entry_) return fail("Event list: type '" + found->GetType().shortName + "' has no method '" + method + "'");
        receiver_ = Ref<Object>(found);
        return true;
    }
    auto tryOn = [&](Object* o) {
        // The first match wins; once entry_ is set the remaining tries do nothing, so meeting t
        // again in the loop is harmless.
        if (!o || entry_) return;
        if (const MethodEntry* e = o->GetType().FindMethod(method)) {
            entry_ = e;
            receiver_ = Ref<Object>(o);
        }
    };
    tryOn(&t);
    if (go) {
        for (auto& c : go->components()) tryOn(c.get());
        tryOn(go);
    }
    if (!entry_) return fail("Event list: type '" + t.GetType().shortName + "' has no method '" + method + "'");
    return true;
}

bool PersistentCall::Invoke() {
    Object* t = target.Get();
    if (!t || method.empty()) return false;
    // The receiver may be another component than the target, so it can go away while the target's
    // handle still matches; that also forces a new lookup.
    if (!(resolvedFor_ == t->handle()) || (entry_ && !receiver_)) {
        if (!Resolve(*t)) return false;
    }
    if (!entry_) return false;
    Object* r = receiver_.Get();
    if (!r) return false;
    MethodArg arg;
    switch (entry_->param) {
        case MethodEntry::Param::None: break;
        case MethodEntry::Param::Int: arg = intArg; break;
        case MethodEntry::Param::Float: arg = floatArg; break;
        case MethodEntry::Param::Bool: arg = boolArg; break;
        case MethodEntry::Param::String: arg = stringArg; break;
        case MethodEntry::Param::Object: arg = ObjectArgument(*entry_); break;
    }
    const MethodEntry* e = entry_;
    return Guarded("event list call '" + method + "'", [&] { e->invoke(*r, arg); });
}

}  // namespace engine

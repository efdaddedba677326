#pragma once
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// One authored call of an event list: a target, a method name registered with
// ENGINE_REGISTER_METHOD, and an optional constant argument.
//
//   {"target": "#door", "method": "Open"}
//   {"target": "#cat", "component": "Player", "method": "AddPower", "int": 3}
//   {"target": "@Events/OnMoneyChange", "method": "RaiseEvent"}
//
// "#id" names an object of the same file: the method is looked up on the referenced component,
// then on each component of that object in order, then on the object itself; `component`
// (a registered type name) picks one component instead. The argument used is the one of the
// method's parameter type: `int`, `float`, `bool`, `string` or `object` (for "#id", the object
// or its first component that fits the parameter).
struct PersistentCall {
    Ref<Object> target;
    std::string component;
    std::string method;
    int intArg = 0;
    float floatArg = 0.f;
    bool boolArg = false;
    std::string stringArg;
    Ref<Object> objectArg;

    void VisitFields(FieldVisitor& v) {
        v.Field("target", target);
        v.Field("component", component);
        v.Field("method", method);
        v.Field("int", intArg);
        v.Field("float", floatArg);
        v.Field("bool", boolArg);
        v.Field("string", stringArg);
        v.Field("object", objectArg);
    }

    // Calls the method; a missing target is skipped quietly, an unknown method or component is
    // logged once. An exception from the method is logged. False when nothing was called.
    bool Invoke();

private:
    // Cached resolution, redone when the target changes.
    Handle resolvedFor_;
    Ref<Object> receiver_;
    const MethodEntry* entry_ = nullptr;
    bool reported_ = false;
    bool Resolve(Object& t);
    Object* ObjectArgument(const MethodEntry& e) const;
};

}  // namespace engine

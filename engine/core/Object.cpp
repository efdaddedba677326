/*
 * Keeps a process-wide slot table that ties handles to live objects: the constructor claims a
 * slot, the destructor releases it, and Resolve gives the pointer back only while handle and slot
 * agree on the generation. Type look-ups go to the registry and are remembered per object;
 * destruction requests pass to the current engine.
 */
#include "engine/core/Object.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct SlotTable {
    std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 is the null handle
    std::vector<uint32_t> freeList;
    uint64_t nextId = 1;
};

SlotTable& Table() {
    static SlotTable t;
    return t;
}

}  // namespace

Object::Object() {
    auto& t = Table();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    t.slots[index].object = this;
    handle_ = {index, t.slots[index].generation};
    id_ = t.nextId++;
}

Object::~Object() {
    auto& t = Table();
    Slot& s = t.slots[handle_.index];
    if (s.object == this) {
        // Raising the generation before the slot is reused retires old handles: once the holder of
        // {5, 1} dies, the next object in slot 5 gets {5, 2}, and Resolve({5, 1}) gives null.
        s.object = nullptr;
        ++s.generation;
        t.freeList.push_back(handle_.index);
    }
}

Object* Object::Resolve(Handle h) {
    if (!h.index) return nullptr;
    auto& t = Table();
    if (h.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[h.index];
    return s.generation == h.generation ? s.object : nullptr;
}

const TypeInfo& Object::GetType() const {
    if (!type_) type_ = &TypeRegistry::Of(typeid(*this));
    return *type_;
}

void Object::Destroy(Object* obj, float delay) {
    if (!obj) return;
    // With no current engine the request is dropped and the object stays as it was.
    if (Engine* e = Engine::TryCurrent()) e->ScheduleDestroy(obj, delay);
}

void Object::DestroyImmediate(Object* obj) {
    if (!obj) return;
    if (Engine* e = Engine::TryCurrent()) e->DestroyImmediate(obj);
}

void Object::DestroyNow() {}

}  // namespace engine

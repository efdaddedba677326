/*
 * Forwards the building calls of a sequence handle to the SequenceCore it refers to. Seq() locks
 * the weak reference for the call; if the core is gone, or is not a sequence, the call does
 * nothing and still returns the handle, so a chain goes on. What may be added, and when, is
 * decided in the core.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/SequenceCore.h"

namespace engine {

std::shared_ptr<SequenceCore> Sequence::Seq() const { return std::dynamic_pointer_cast<SequenceCore>(core_.lock()); }

Sequence& Sequence::Append(const Tween& t) {
    if (auto s = Seq()) s->Append(t.core());
    return *this;
}
// The cast picks the Tween overload; passing other itself would call this one again without end.
Sequence& Sequence::Append(const Sequence& other) { return Append(static_cast<Tween>(other)); }

Sequence& Sequence::Join(const Tween& t) {
    if (auto s = Seq()) s->Join(t.core());
    return *this;
}
Sequence& Sequence::Join(const Sequence& other) { return Join(static_cast<Tween>(other)); }

Sequence& Sequence::Insert(float at, const Tween& t) {
    if (auto s = Seq()) s->Insert(at, t.core());
    return *this;
}
Sequence& Sequence::Insert(float at, const Sequence& other) { return Insert(at, static_cast<Tween>(other)); }

Sequence& Sequence::Prepend(const Tween& t) {
    if (auto s = Seq()) s->Prepend(t.core());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto s = Seq()) s->AppendInterval(seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (auto s = Seq()) s->PrependInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    // A callback adds no length, so what is appended next starts at the same time.
    if (auto s = Seq()) s->InsertCallback(s->duration, std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    if (auto s = Seq()) s->InsertCallback(at, std::move(fn));
    return *this;
}

}  // namespace engine

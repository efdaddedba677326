/*
 * Links routine coroutines to the run they belong to and finds them by name. Awaiting a child
 * gives it the parent's run and a way back, and the child's final suspend uses that to continue
 * the parent. An exception at any depth marks the run finished, which closes that way back.
 */
#include "engine/async/Routine.h"

#include <exception>
#include <map>
#include <utility>

#include "engine/async/AsyncScheduler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
std::map<std::pair<std::type_index, std::string>, detail::RoutineFactory>& NamedRoutines() {
    // A function-local static, so registrations made by static initialisers in other .cpp files
    // find the table already built.
    static std::map<std::pair<std::type_index, std::string>, detail::RoutineFactory> table;
    return table;
}
}  // namespace

namespace detail {
void AddNamedRoutine(std::type_index type, const std::string& name, RoutineFactory make) {
    NamedRoutines()[{type, name}] = std::move(make);
}

// The returned pointer survives later registrations, as std::map does not move its nodes.
const RoutineFactory* FindNamedRoutine(const Behaviour& b, const std::string& name) {
    auto& table = NamedRoutines();
    for (const TypeInfo* t = &b.GetType(); t; t = t->Base()) {
        auto it = table.find({t->type, name});
        if (it != table.end()) return &it->second;
    }
    return nullptr;
}
}  // namespace detail

bool RoutineHandle::IsRunning() const {
    if (!id) return false;
    Engine* e = Engine::TryCurrent();
    if (!e) return false;
    auto* s = e->FindModule<AsyncScheduler>();
    return s && s->IsRunning(id);
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = std::exchange(o.h_, {});
    }
    return *this;
}

// A child awaited as a temporary lives in its parent's frame, so destroying the outer frame frees
// the nested ones too.
Routine::~Routine() {
    if (h_) h_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(handle_type parent) noexcept {
    h_.promise().run = parent.promise().run;
    h_.promise().parent = parent;
    // Returning the child's handle starts it at once in place of the parent, without deepening the
    // stack.
    return h_;
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(handle_type h) noexcept {
    auto& p = h.promise();
    auto run = p.run.lock();
    // If A awaits B, the end of B continues A here. The end of A finds no parent, marks the run
    // finished and returns to whoever resumed it.
    if (p.parent && run && !run->finished) return p.parent;
    if (run) run->finished = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    auto run = this->run.lock();
    std::string who = "a routine";
    if (run) {
        if (auto* b = dynamic_cast<Behaviour*>(Object::Resolve(run->owner)))
            who = fmt::format("Routine of {} on '{}'", b->GetType().shortName,
                              b->gameObject() ? b->gameObject()->name() : std::string("?"));
        run->finished = true;  // the whole routine ends, nested or not
    }
    try {
        // Rethrows the exception being handled, just to learn its type for the log; the parent's
        // co_await never sees it.
        throw;
    } catch (const std::exception& e) {
        Log::Error("{} threw: {}", who, e.what());
    } catch (...) {
        Log::Error("{} threw an unknown exception", who);
    }
}

detail::Resumer Routine::promise_type::MakeResumer(std::coroutine_handle<> h) const {
    detail::Resumer r;
    r.kind = detail::Resumer::Kind::Routine;
    r.handle = h;
    // Held weakly, so a pending wait does not keep an ended run alive.
    r.routine = run;
    return r;
}

}  // namespace engine

#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

// Multicast delegates (main thread only).
//
//   Delegate<void(int)> onScore;
//   Connection c = onScore.Add([](int s) { ... });       // lambda: remove through the connection
//   onScore.Add(this, &Hud::OnScore);                     // member: remove by (target, method)
//   onScore.Remove(this, &Hud::OnScore);
//   onScore.AddOwned(this, [this](int s) { ... });        // dropped once `this` (an Object) is destroyed
//   ScopedConnection keep = onScore.Add(fn);              // disconnects when `keep` goes away
//   if (onScore.HasHandlers()) onScore.Raise(3);          // "raised only when set"
//
// Raise works over the handlers as they were when it began (as multicast delegates do):
// handlers added during a raise wait for the next one, and a handler removed during a raise
// (by itself or by another) and not yet called is still called in it. A handler bound to an
// engine Object (a member handler of one, or AddOwned) is never called once that object is
// destroyed, even by an earlier handler of the same raise.
// Exceptions from handlers propagate to the raiser, as with a plain call.

namespace detail {
class DelegateCore {
public:
    virtual ~DelegateCore() = default;
    virtual void RemoveId(uint64_t id) = 0;
    virtual bool HasId(uint64_t id) const = 0;
};
}  // namespace detail

// A token for one handler of one delegate. Copyable; does nothing on destruction.
// Safe to use after the delegate is gone.
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::DelegateCore> core, uint64_t id) : core_(std::move(core)), id_(id) {}
    void Disconnect() {
        if (auto c = core_.lock()) c->RemoveId(id_);
        core_.reset();
        id_ = 0;
    }
    bool Connected() const {
        auto c = core_.lock();
        return c && c->HasId(id_);
    }
    explicit operator bool() const { return Connected(); }
    bool operator==(const Connection& o) const { return id_ == o.id_ && !core_.owner_before(o.core_) && !o.core_.owner_before(core_); }

private:
    std::weak_ptr<detail::DelegateCore> core_;
    uint64_t id_ = 0;
};

// Disconnects its handler when it goes away (RAII member of a listener).
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : c_(std::move(c)) {}
    ~ScopedConnection() { c_.Disconnect(); }
    ScopedConnection(ScopedConnection&& o) noexcept : c_(std::exchange(o.c_, Connection{})) {}
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) {
            c_.Disconnect();
            c_ = std::exchange(o.c_, Connection{});
        }
        return *this;
    }
    ScopedConnection& operator=(Connection c) {
        c_.Disconnect();
        c_ = std::move(c);
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    void Disconnect() { c_.Disconnect(); }
    bool Connected() const { return c_.Connected(); }
    // Gives up ownership without disconnecting.
    Connection Release() { return std::exchange(c_, Connection{}); }

private:
    Connection c_;
};

template <class Sig>
class Delegate;

template <class... Args>
class Delegate<void(Args...)> {
public:
    using Fn = std::function<void(Args...)>;
    using FnPtr = void (*)(Args...);

    Delegate() : core_(std::make_shared<Core>()) {}
    // A moved-from delegate is empty and still usable.
    Delegate(Delegate&& o) : core_(std::exchange(o.core_, std::make_shared<Core>())) {}
    Delegate& operator=(Delegate&& o) {
        if (this != &o) core_ = std::exchange(o.core_, std::make_shared<Core>());
        return *this;
    }
    Delegate(const Delegate&) = delete;
    Delegate& operator=(const Delegate&) = delete;

    // A lambda or other callable; remove it through the returned connection.
    template <class F>
        requires(std::is_invocable_v<F&, Args...> && !std::is_convertible_v<F, FnPtr>)
    Connection Add(F&& fn) {
        return Push(Fn(std::forward<F>(fn)), Key{}, Handle{});
    }

    // A free function; removable by identity.
    Connection Add(FnPtr fn) {
        Key k;
        k.target = nullptr;
        k.SetMethod(fn);
        return Push(Fn(fn), k, Handle{});
    }

    // A member function of `target`; removable by (target, method). When target is an engine
    // Object the handler ends with it.
    template <class T, class M>
        requires std::is_member_function_pointer_v<M>
    Connection Add(T* target, M method) {
        Key k;
        k.target = static_cast<const void*>(target);
        k.SetMethod(method);
        Handle owner = OwnerHandle(target);
        return Push([target, method](Args... a) { (target->*method)(std::forward<Args>(a)...); }, k, owner);
    }

    // A callable that is dropped once `owner` (an engine Object) is destroyed.
    template <class O>
    Connection AddOwned(O* owner, Fn fn) {
        Handle h = OwnerHandle(owner);
        if (!h) return {};  // a destroyed or null owner never hears anything
        return Push(std::move(fn), Key{}, h);
    }

    bool Remove(const Connection& c) {
        Connection copy = c;
        bool had = copy.Connected();
        copy.Disconnect();
        return had;
    }
    // Removes the most recently added matching handler (as multicast delegates do).
    bool Remove(FnPtr fn) {
        Key k;
        k.target = nullptr;
        k.SetMethod(fn);
        return RemoveKey(k);
    }
    template <class T, class M>
        requires std::is_member_function_pointer_v<M>
    bool Remove(T* target, M method) {
        Key k;
        k.target = static_cast<const void*>(target);
        k.SetMethod(method);
        return RemoveKey(k);
    }
    // Every handler bound to `target` (member or owned).
    template <class T>
    void RemoveTarget(T* target) {
        Handle h = OwnerHandle(target);
        auto& es = core_->entries;
        for (auto it = es.begin(); it != es.end();) {
            if ((*it)->key.target == static_cast<const void*>(target) || (h && (*it)->owner == h)) {
                (*it)->removed = true;
                it = es.erase(it);
            } else {
                ++it;
            }
        }
    }
    void Clear() {
        for (auto& e : core_->entries) e->removed = true;
        core_->entries.clear();
    }

    // True when a raise would reach at least one live handler.
    bool HasHandlers() const {
        for (auto& e : core_->entries)
            if (e->Live()) return true;
        return false;
    }
    size_t Count() const {
        size_t n = 0;
        for (auto& e : core_->entries) n += e->Live() ? 1 : 0;
        return n;
    }

    void Raise(Args... args) const {
        auto& es = core_->entries;
        if (es.empty()) return;
        // Drop handlers whose owner went away before taking the snapshot.
        bool pruned = false;
        for (auto& e : es)
            if (!e->Live()) { e->removed = true; pruned = true; }
        if (pruned) std::erase_if(es, [](const std::shared_ptr<Entry>& e) { return e->removed; });
        if (es.empty()) return;
        auto keepAlive = core_;  // a handler may destroy the delegate's owner
        if (es.size() == 1) {
            auto e = es.front();
            e->fn(args...);
            return;
        }
        std::vector<std::shared_ptr<Entry>> snapshot = es;
        for (auto& e : snapshot)
            if (e->OwnerAlive()) e->fn(args...);
    }
    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

    // Like Raise, but an exception from one handler is logged (naming `where`) and the
    // remaining handlers still run: for engine boundaries that call game code.
    void RaiseGuarded(std::string_view where, Args... args) const {
        auto& es = core_->entries;
        if (es.empty()) return;
        auto keepAlive = core_;
        std::vector<std::shared_ptr<Entry>> snapshot = es;
        for (auto& e : snapshot)
            if (e->OwnerAlive()) Guarded(where, [&] { e->fn(args...); });
        std::erase_if(es, [](const std::shared_ptr<Entry>& e) { return !e->Live(); });
    }

    template <class F>
        requires std::is_invocable_v<F&, Args...>
    Connection operator+=(F&& fn) {
        return Add(std::forward<F>(fn));
    }
    Delegate& operator-=(const Connection& c) {
        Remove(c);
        return *this;
    }
    Delegate& operator-=(FnPtr fn) {
        Remove(fn);
        return *this;
    }

private:
    struct Key {
        const void* target = nullptr;
        std::array<unsigned char, 32> method{};
        size_t methodSize = 0;  // 0: no identity (lambda)
        template <class M>
        void SetMethod(M m) {
            static_assert(sizeof(M) <= 32, "method pointer too large");
            std::memcpy(method.data(), &m, sizeof(M));
            methodSize = sizeof(M);
        }
        bool Matches(const Key& o) const {
            return methodSize != 0 && methodSize == o.methodSize && target == o.target &&
                   std::memcmp(method.data(), o.method.data(), methodSize) == 0;
        }
    };
    struct Entry {
        uint64_t id;
        Fn fn;
        Key key;
        Handle owner;  // null: not tied to an object
        bool removed = false;
        bool OwnerAlive() const { return !owner || Object::IsAlive(owner); }
        bool Live() const { return !removed && OwnerAlive(); }
    };
    struct Core final : detail::DelegateCore {
        std::vector<std::shared_ptr<Entry>> entries;
        uint64_t nextId = 0;
        void RemoveId(uint64_t id) override {
            for (auto it = entries.begin(); it != entries.end(); ++it)
                if ((*it)->id == id) {
                    (*it)->removed = true;
                    entries.erase(it);
                    return;
                }
        }
        bool HasId(uint64_t id) const override {
            for (auto& e : entries)
                if (e->id == id) return e->Live();
            return false;
        }
    };

    template <class T>
    static Handle OwnerHandle(T* p) {
        if (!p) return {};
        if constexpr (std::is_polymorphic_v<T> || std::is_base_of_v<Object, T>) {
            if (Object* o = detail::AsObject(p)) return Object::IsAlive(o->handle()) ? o->handle() : Handle{};
        }
        return {};
    }

    Connection Push(Fn fn, const Key& key, Handle owner) {
        if (!fn) return {};
        auto e = std::make_shared<Entry>();
        e->id = ++core_->nextId;
        e->fn = std::move(fn);
        e->key = key;
        e->owner = owner;
        core_->entries.push_back(std::move(e));
        return Connection(core_, core_->nextId);
    }
    bool RemoveKey(const Key& k) {
        auto& es = core_->entries;
        for (auto it = es.rbegin(); it != es.rend(); ++it)
            if ((*it)->key.Matches(k)) {
                (*it)->removed = true;
                es.erase(std::next(it).base());
                return true;
            }
        return false;
    }

    std::shared_ptr<Core> core_;
};

// Shorthand for the common "event with these arguments" form.
template <class... Args>
using Event = Delegate<void(Args...)>;

}  // namespace engine

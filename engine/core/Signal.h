#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A small engine-internal multicast callback list; raised over a snapshot so handlers may
// connect or disconnect while it runs.
template <class... Args>
class Signal {
public:
    using Fn = std::function<void(Args...)>;
    int Connect(Fn fn) {
        int id = ++nextId_;
        handlers_.emplace_back(id, std::move(fn));
        return id;
    }
    void Disconnect(int id) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
            if (it->first == id) { handlers_.erase(it); return; }
    }
    bool Empty() const { return handlers_.empty(); }
    void Raise(Args... args) const {
        if (handlers_.empty()) return;
        auto snapshot = handlers_;
        for (auto& [id, fn] : snapshot)
            if (IsConnected(id)) fn(args...);
    }
    bool IsConnected(int id) const {
        for (auto& h : handlers_)
            if (h.first == id) return true;
        return false;
    }
    void Clear() { handlers_.clear(); }

private:
    std::vector<std::pair<int, Fn>> handlers_;
    int nextId_ = 0;
};

}  // namespace engine

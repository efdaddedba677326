/*
 * Wraps one argument-free event list. Code subscribes a callable or a target with its method, and
 * Raise then invokes the list.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/events/EventList.h"

// A scene-level event: authored calls plus listeners added in code.
class IngameEvent : public engine::Behaviour {
public:
    engine::EventList<> m_MyEvent;

    template <class F>
    engine::Connection AddListener(F&& action) {
        return m_MyEvent.AddListener(std::forward<F>(action));
    }
    template <class T, class M>
    engine::Connection AddListener(T* target, M method) {
        return m_MyEvent.AddListener(target, method);
    }
    // Needs the connection that AddListener returned, so a caller subscribing a plain callable
    // must keep it.
    bool RemoveListener(const engine::Connection& c) { return m_MyEvent.RemoveListener(c); }
    template <class T, class M>
    bool RemoveListener(T* target, M method) {
        return m_MyEvent.RemoveListener(target, method);
    }
    void Raise();

    void VisitFields(engine::FieldVisitor& v) override;
};

/*
 * Lets a component reach its object and the engine, and turns a change of a behaviour's enabled
 * flag into hooks run at once through Engine::RefreshComponent.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(Component, Object, "Component");
ENGINE_REGISTER_TYPE(Behaviour, Component, "Behaviour");

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::tag() const { return gameObject_->tag(); }

bool Component::CompareTag(std::string_view t) const { return gameObject_ && gameObject_->CompareTag(t); }

void Component::DestroyNow() { Engine::Current().DestroyImmediate(this); }

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // A behaviour without an object, or one already destroyed, keeps only the flag; no hook runs.
    if (gameObject() && !destroyed_) Engine::Current().RefreshComponent(this);
}

}  // namespace engine

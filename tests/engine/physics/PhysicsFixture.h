/*
 * Shared ground for the physics tests: a behaviour that turns the contact hooks it receives into
 * journal entries, and a fixture that builds the bodies that touch. Box attaches the recorder
 * unless told not to, each hook goes through Note, and tests read the result back through Lines or
 * Count. The journal is one static list for all recorders, so it outlives a single test and is
 * emptied in SetUp.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineFixture.h"

// Writes every contact hook it receives as "<self> <Kind> <other> @<step>".
class ContactRecorder : public engine::Behaviour {
public:
    struct Entry {
        std::string self, kind, other;
        int64_t step;
        engine::Vector3 normal;  // first contact normal of collision events
        engine::Vector3 impulse;
    };
    // Returned by reference so that SetUp can clear the same list that Note appends to.
    static std::vector<Entry>& Journal() {
        static std::vector<Entry> j;
        return j;
    }
    // Lines of the journal without steps, for order checks.
    static std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (auto& e : Journal()) out.push_back(e.self + " " + e.kind + " " + e.other);
        return out;
    }
    // Matches the whole line, as in "A TriggerEnter B"; a part of a line counts 0. Each comparison
    // adds 1 or 0.
    static int Count(const std::string& line) {
        int n = 0;
        for (auto& l : Lines()) n += l == line;
        return n;
    }

    void OnTriggerEnter(engine::Collider* o) override { Note("TriggerEnter", o); }
    void OnTriggerStay(engine::Collider* o) override { Note("TriggerStay", o); }
    void OnTriggerExit(engine::Collider* o) override { Note("TriggerExit", o); }
    void OnCollisionEnter(const engine::Collision& c) override { Note("CollisionEnter", c.collider, &c); }
    void OnCollisionStay(const engine::Collision& c) override { Note("CollisionStay", c.collider, &c); }
    void OnCollisionExit(const engine::Collision& c) override { Note("CollisionExit", c.collider, &c); }

private:
    void Note(const char* kind, engine::Collider* other, const engine::Collision* c = nullptr) {
        // The names are copied into strings, so an entry stays readable after its objects are
        // destroyed.
        Entry e{gameObject()->name(), kind, other ? other->gameObject()->name() : "null",
                engine::PhysicsWorld::Get().stepCount(), {}, {}};
        // Trigger hooks pass no collision and a collision may hold no contacts; the normal then
        // stays as the empty braces left it.
        if (c && c->contactCount() > 0) e.normal = c->GetContact(0).normal;
        if (c) e.impulse = c->impulse;
        Journal().push_back(e);
    }
};

// One fixed step per frame (0.02 s), a fresh world, and helpers to build bodies.
class PhysicsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        // Goes into settings_ before the base set-up runs, so that whatever is built there sees
        // the 0.02 s step.
        settings_.fixedFrameTime = 0.02f;
        EngineTest::SetUp();
        ContactRecorder::Journal().clear();
    }
    static engine::Vector3 V(float x, float y, float z) { return {x, y, z}; }

    // The size is the full edge length: a box of size 1 at z = 5 has its near face at 4.5.
    engine::GameObject* Box(const std::string& name, engine::Vector3 pos, engine::Vector3 size, bool trigger = false,
                            bool record = true) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        if (record) go->AddComponent<ContactRecorder>();
        return go;
    }
    engine::Rigidbody* Body(engine::GameObject* go, bool kinematic = false, float mass = 1.f) {
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->SetMass(mass);
        rb->SetIsKinematic(kinematic);
        return rb;
    }
    // Here top is the height of the upper face, so the centre lies half a thickness lower: 0 - 1 *
    // 0.5 = -0.5 by default. It has no recorder, so ground contacts are journalled only from the
    // other object's side.
    engine::GameObject* Ground(float top = 0.f, float thickness = 1.f, float size = 50.f) {
        return Box("Ground", V(0, top - thickness * 0.5f, 0), V(size, thickness, size), false, false);
    }
    int64_t Steps() { return engine::PhysicsWorld::Get().stepCount(); }
};

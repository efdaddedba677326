/*
 * Gives the engine tests a behaviour whose hooks each append "label.Hook" to a journal shared by
 * all instances, so the order of calls across objects can be compared as a list of strings.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

// A behaviour that writes every hook it receives into one shared journal.
class Recorder : public engine::Behaviour {
public:
    static std::vector<std::string>& Journal() {
        // Lives until the process ends, so each test has to clear it.
        static std::vector<std::string> j;
        return j;
    }
    std::string label;
    engine::Ref<engine::GameObject> other;
    engine::Ref<Recorder> peer;

    void Note(const char* hook) { Journal().push_back(label + "." + hook); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void VisitFields(engine::FieldVisitor& v) override {
        Behaviour::VisitFields(v);
        // The field names here are the keys that the tests' JSON uses.
        v.Field("label", label);
        v.Field("other", other);
        v.Field("peer", peer);
    }
};

// Runs first within a load.
class EarlyRecorder : public Recorder {};

// A template file: load, instantiate into the active scene, three frames.
#include "FuzzSupport.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::Quiet();
    // Stored in the shared content copy under a fixed name, so each input replaces the one before.
    fuzzing::WriteFile(fuzzing::ContentCopy() / "resources" / "FuzzTemplate.json",
                       std::string_view(reinterpret_cast<const char*>(data), size));
    engine::Engine eng(fuzzing::Settings());
    eng.clock().SetUtc(1767225600);
    // A template that fails to load gives null and is not instantiated, but the frames still run.
    if (auto* tmpl = engine::Resources::Load<engine::GameObject>("FuzzTemplate")) engine::GameObject::Instantiate(tmpl);
    eng.StepFrames(3);
    return 0;
}

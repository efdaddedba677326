// A scene file: load, activate, three frames.
#include "FuzzSupport.h"
#include "engine/scene/SceneManager.h"

// The scene file must be written before the load, which finds it by name; each input overwrites
// the last one's file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::Quiet();
    fuzzing::WriteFile(fuzzing::ContentCopy() / "scenes" / "FuzzScene.json",
                       std::string_view(reinterpret_cast<const char*>(data), size));
    engine::Engine eng(fuzzing::Settings());
    // Sets the same time for each run, so a replayed input behaves alike.
    eng.clock().SetUtc(1767225600);
    engine::SceneManager::LoadScene("FuzzScene");
    eng.StepFrames(3);
    return 0;
}

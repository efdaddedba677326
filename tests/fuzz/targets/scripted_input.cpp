// A scripted-input file: load, eight frames.
#include "FuzzSupport.h"
#include "engine/input/ScriptedInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::Quiet();
    engine::Engine eng(fuzzing::Settings());
    std::string error;
    // The text goes in straight from memory. Its result is ignored, so the eight frames run even
    // after a script that was refused.
    eng.Module<engine::ScriptedInput>().LoadText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz", error);
    eng.StepFrames(8);
    return 0;
}

// A data asset file: load (the file's "type" picks the kind), one frame.
#include "FuzzSupport.h"
#include "engine/content/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::Quiet();
    fuzzing::WriteFile(fuzzing::ContentCopy() / "resources" / "FuzzAsset.json",
                       std::string_view(reinterpret_cast<const char*>(data), size));
    engine::Engine eng(fuzzing::Settings());
    eng.clock().SetUtc(1767225600);
    engine::Resources::Load<engine::DataAsset>("FuzzAsset");
    eng.StepFrames(1);
    return 0;
}

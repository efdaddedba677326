/*
 * Opens the preference store, holds its writes during a frame and commits them at the frame's end.
 */
#include "engine/storage/Prefs.h"

namespace engine {

namespace {
PrefsStore OpenFor(Engine& engine) {
    if (engine.dataFolder().empty()) return PrefsStore();
    return PrefsStore(engine.dataFolder());
}
}  // namespace

PrefsModule::PrefsModule(Engine& engine) : engine_(engine), store_(OpenFor(engine)) {
    store_.DeferWritesWhile([&engine] { return engine.InFrame(); });
    frameEndHook_ = engine.onFrameEnd.Connect([this] { store_.Commit(); });
}

// The hook captures `this`, so it must go before the store does.
PrefsModule::~PrefsModule() { engine_.onFrameEnd.Disconnect(frameEndHook_); }

}  // namespace engine

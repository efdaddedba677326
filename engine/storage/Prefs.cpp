#include "engine/storage/Prefs.h"

namespace engine {

namespace {
PrefsStore OpenFor(Engine& engine) {
    if (engine.dataFolder().empty()) return PrefsStore();
    return PrefsStore(engine.dataFolder());
}
}  // namespace

PrefsModule::PrefsModule(Engine& engine) : store_(OpenFor(engine)) {}

}  // namespace engine

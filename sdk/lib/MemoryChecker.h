#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace QUAV::Lib {

// The device's used memory, for the SDK's own diagnostics; nothing in the game calls it.
class MemoryChecker : public engine::Behaviour {
public:
    static constexpr int64_t kUnitBytes = 10485760;  // 10 MiB
    // Used memory (total - available) in whole units of 10 MiB on Android; 0 elsewhere.
    static int64_t GetUsedRAM();
};

}  // namespace QUAV::Lib

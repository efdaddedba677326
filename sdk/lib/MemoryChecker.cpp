/*
 * Works out the device's used memory from the platform's total and available byte counts, without
 * keeping any state.
 */
#include "sdk/lib/MemoryChecker.h"

#include "engine/core/TypeRegistry.h"
#include "engine/platform/SystemInfo.h"

ENGINE_REGISTER_TYPE(QUAV::Lib::MemoryChecker, engine::Behaviour, "QUAV.Lib.MemoryChecker");

namespace QUAV::Lib {

int64_t MemoryChecker::GetUsedRAM() {
    engine::DeviceInfo& device = engine::DeviceInfo::Current();
    if (!device.isAndroid()) return 0;
    // Integer division drops the remainder: 1073741824 used bytes give 102.
    return (device.totalMemoryBytes() - device.availableMemoryBytes()) / kUnitBytes;
}

}  // namespace QUAV::Lib

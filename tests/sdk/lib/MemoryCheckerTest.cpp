/*
 * Puts a platform flag and memory sizes into the engine's current device record, then checks that
 * used memory is counted in whole 10 MiB units on Android and is zero elsewhere.
 */
#include "engine/platform/SystemInfo.h"
#include "sdk/lib/MemoryChecker.h"
#include "support/EngineFixture.h"

using QUAV::Lib::MemoryChecker;

namespace {

class MemoryCheckerTest : public testing_support::EngineTest {};

TEST_F(MemoryCheckerTest, UsedMemoryInTenMebibyteUnitsOnAndroidOnly) {
    constexpr int64_t GiB = 1024LL * 1024 * 1024;
    struct Case {
        bool android;
        int64_t total, available, used;
    };
    // The third row is one byte short of six units, so rounding would give 6 where cutting off
    // gives 5.
    const Case cases[] = {
        {true, 3 * GiB, 1 * GiB, 204},           // 2048 MiB / 10 MiB, truncated
        {false, 3 * GiB, 1 * GiB, 0},
        {true, 10485760 * 5 + 10485759, 0, 5},   // a part unit is dropped
        {true, 2 * GiB, 2 * GiB, 0},
    };
    for (const Case& c : cases) {
        auto& device = engine::DeviceInfo::Current();
        device.SetAndroid(c.android);
        device.SetTotalMemoryBytes(c.total);
        device.SetAvailableMemoryBytes(c.available);
        EXPECT_EQ(MemoryChecker::GetUsedRAM(), c.used) << c.android << " " << c.total << " " << c.available;
    }
}

}  // namespace

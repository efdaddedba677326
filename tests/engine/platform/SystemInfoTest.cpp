/*
 * Tests of the device figures, the quality level and the pause hook. Memory figures come either
 * from a file in the meminfo form, written to a temporary folder, or from values set by hand, and
 * set values take precedence over the host's. Tests act on the current DeviceInfo and read it
 * directly or through SystemInfo. Several checks search the log, so loops clear it before each
 * case to keep earlier messages from matching.
 */
#include <fstream>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/QualitySettings.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class DeviceInfoTest : public testing_support::EngineTest {
protected:
    // The unnamed stream closes at the end of its statement, so the text is on disk before the
    // path is returned. A second call replaces the earlier content.
    std::filesystem::path Write(const std::string& text) {
        auto file = folder_.path() / "meminfo";
        std::ofstream(file) << text;
        return file;
    }
    testing_support::TempFolder folder_;
};

TEST_F(DeviceInfoTest, MemoryIsReadFromTheMeminfoForm) {
    struct Case {
        const char* name;
        std::string text;
        bool complete;
        int64_t total, available;
        const char* warning;  // a field the warning names, or null
    };
    // The name has to match up to the colon and the unit has to be kB, which counts as 1024 bytes:
    // 2048 kB becomes 2097152. An unreadable field gives 0 without spoiling the other, as
    // "MemAvailable: 1 kB" still yields 1024.
    const Case cases[] = {
        {"both fields", "MemTotal:       16318480 kB\nMemFree:  100 kB\nMemAvailable:    8159240 kB\n", true,
         16318480LL * 1024, 8159240LL * 1024, nullptr},
        {"available missing", "MemTotal: 2048 kB\nMemFree: 1024 kB\n", false, 2048LL * 1024, 0, "MemAvailable"},
        {"a prefix is not the field", "MemTotalX: 5 kB\nMemAvailable: 1 kB\n", false, 0, 1024, "MemTotal"},
        {"an unknown unit", "MemTotal: 5 MB\nMemAvailable: 1 kB\n", false, 0, 1024, "MemTotal"},
        {"no number", "MemTotal: kB\nMemAvailable: 1 kB\n", false, 0, 1024, "MemTotal"},
    };
    for (const Case& c : cases) {
        log().Clear();
        DeviceInfo& device = DeviceInfo::Current();
        auto file = Write(c.text);
        EXPECT_EQ(device.ReadMemInfo(file), c.complete) << c.name;
        // The device is asked again for each case, so a field that can't be read must become 0 and
        // not keep the figure of the case before.
        EXPECT_EQ(device.totalMemoryBytes(), c.total) << c.name;
        EXPECT_EQ(device.availableMemoryBytes(), c.available) << c.name;
        if (c.warning) {
            EXPECT_TRUE(log().ContainsSubstring(file.string() + ": no readable field " + c.warning)) << c.name;
        } else {
            EXPECT_EQ(log().CountAtLevel(LogLevel::Warning), 0) << c.name;
        }
    }
}

TEST_F(DeviceInfoTest, AMissingFileReadsAsNoMemoryAndTheSystemMemoryFallsBack) {
    DeviceInfo& device = DeviceInfo::Current();
    const auto missing = folder_.path() / "absent";
    EXPECT_FALSE(device.ReadMemInfo(missing));
    EXPECT_TRUE(log().ContainsSubstring(missing.string() + ": cannot be read"));
    EXPECT_EQ(device.totalMemoryBytes(), 0);
    // A total of 0 means unknown, so the size in megabytes comes from the fallback constant, and a
    // message tells of it.
    EXPECT_EQ(device.systemMemorySize(), DeviceInfo::kFallbackSystemMemoryMb);
    EXPECT_TRUE(log().ContainsSubstring("The device memory is unknown"));
}

TEST_F(DeviceInfoTest, SystemMemoryIsTheTotalInWholeMegabytesUnlessSet) {
    DeviceInfo& device = DeviceInfo::Current();
    // 3 GiB plus 512 KiB is 3072.5 MB; the half is cut off, giving 3072.
    device.SetTotalMemoryBytes(3LL * 1024 * 1024 * 1024 + 512 * 1024);
    EXPECT_EQ(SystemInfo::systemMemorySize(), 3072);
    // Overrides only the reported size in megabytes; the byte total below is unchanged.
    device.SetSystemMemorySize(1536);
    EXPECT_EQ(SystemInfo::systemMemorySize(), 1536);
    EXPECT_EQ(SystemInfo::totalMemoryBytes(), 3LL * 1024 * 1024 * 1024 + 512 * 1024) << "the total stays its own";
    EXPECT_FALSE(SystemInfo::isAndroid());
    device.SetAndroid(true);
    EXPECT_TRUE(SystemInfo::isAndroid());
}

TEST_F(DeviceInfoTest, TheHostIsReadOnlyForWhatWasNotSet) {
    DeviceInfo& device = DeviceInfo::Current();
    device.SetTotalMemoryBytes(100);
    (void)device.availableMemoryBytes();  // reads the host for the available memory
    // A host read triggered by the missing available figure must not overwrite the total that was
    // set, even one as small as 100 bytes.
    EXPECT_EQ(device.totalMemoryBytes(), 100);
}

TEST_F(DeviceInfoTest, TheQualityLevelIsKeptWithinItsRange) {
    // The starting level is the highest, since levels run from 0 to kLevelCount - 1.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::kLevelCount - 1);
    QualitySettings::SetQualityLevel(0);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(log().CountAtLevel(LogLevel::Warning), 0);
    // The first value on either side of the range: -1 is clamped to 0 and kLevelCount to
    // kLevelCount - 1, each with a warning-style message naming the rejected value.
    for (int bad : {-1, QualitySettings::kLevelCount}) {
        log().Clear();
        QualitySettings::SetQualityLevel(bad);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), bad < 0 ? 0 : QualitySettings::kLevelCount - 1);
        EXPECT_TRUE(log().ContainsSubstring("Quality level " + std::to_string(bad) + " is outside")) << bad;
    }
}

// Going to the background and coming back reach every active behaviour, and only those.
class PauseListener : public Behaviour {
public:
    // Keeps each call in order, so a missing, repeated or swapped call shows in the comparison.
    std::vector<bool> heard;
    void OnApplicationPause(bool paused) override { heard.push_back(paused); }
};
ENGINE_REGISTER_TYPE(PauseListener, Behaviour, "Tests.PauseListener");

TEST_F(DeviceInfoTest, PauseAndResumeReachActiveBehaviours) {
    auto* active = GameObject::Create("Active")->AddComponent<PauseListener>();
    auto* inactiveGo = GameObject::Create("Inactive");
    auto* inactive = inactiveGo->AddComponent<PauseListener>();
    inactiveGo->SetActive(false);
    auto* disabled = GameObject::Create("Disabled")->AddComponent<PauseListener>();
    // The object stays active and only the component is off, which is a separate case from the
    // inactive object above.
    disabled->SetEnabled(false);
    // Gives the new behaviours one frame in their final state before the pause is sent.
    Step();
    eng().SetApplicationPause(true);
    eng().SetApplicationPause(false);
    EXPECT_EQ(active->heard, (std::vector<bool>{true, false}));
    EXPECT_TRUE(inactive->heard.empty());
    EXPECT_TRUE(disabled->heard.empty());
}

}  // namespace

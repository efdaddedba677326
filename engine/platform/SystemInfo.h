#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/core/Engine.h"

namespace engine {

// The device the game runs on: its memory and its platform. Memory is read from the host on
// first use; tests and the command line set any of it instead.
class DeviceInfo final : public EngineModule {
public:
    explicit DeviceInfo(Engine&) {}
    static DeviceInfo& Current() { return Engine::Current().Module<DeviceInfo>(); }

    static constexpr const char* kMemInfoFile = "/proc/meminfo";
    // Used when the host's memory cannot be read.
    static constexpr int kFallbackSystemMemoryMb = 4096;

    int64_t totalMemoryBytes();
    int64_t availableMemoryBytes();
    // The system memory in MB (the total in whole MiB unless set).
    int systemMemorySize();
    bool isAndroid() const { return android_; }

    void SetTotalMemoryBytes(int64_t bytes) { total_ = bytes; }
    void SetAvailableMemoryBytes(int64_t bytes) { available_ = bytes; }
    void SetSystemMemorySize(int megabytes) { systemMb_ = megabytes; }
    void SetAndroid(bool android) { android_ = android; }

    // Reads total and available memory from a file in the meminfo form ("MemTotal: 123 kB").
    // A missing file or field is logged with the file and the field; what is missing reads 0.
    // False when anything was missing.
    bool ReadMemInfo(const std::filesystem::path& file);

private:
    void ReadHostOnce();

    std::optional<int64_t> total_, available_;
    std::optional<int> systemMb_;
    bool android_ = false;
    bool hostRead_ = false;
};

// Static view of the current engine's device.
class SystemInfo {
public:
    static int systemMemorySize() { return DeviceInfo::Current().systemMemorySize(); }
    static int64_t totalMemoryBytes() { return DeviceInfo::Current().totalMemoryBytes(); }
    static int64_t availableMemoryBytes() { return DeviceInfo::Current().availableMemoryBytes(); }
    static bool isAndroid() { return DeviceInfo::Current().isAndroid(); }
};

}  // namespace engine

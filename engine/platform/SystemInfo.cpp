/*
 * Takes the device's total and available memory from meminfo text and keeps both in optionals,
 * where an empty one means not yet known. The byte getters go through ReadHostOnce, which reads
 * the host at most once and keeps values set beforehand. systemMemorySize derives megabytes from
 * the total, or uses a fixed figure when that is 0 or less.
 */
#include "engine/platform/SystemInfo.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

// The value of "<field>: <number> kB" in meminfo text, in bytes.
std::optional<int64_t> FieldBytes(const std::string& text, std::string_view field) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // The colon must follow the name at once, so a longer name that begins the same does not
        // match. The size test comes first to keep line[field.size()] in range.
        if (line.size() <= field.size() || line.compare(0, field.size(), field) != 0 || line[field.size()] != ':')
            continue;
        size_t at = line.find_first_not_of(" \t", field.size() + 1);
        if (at == std::string::npos) return std::nullopt;
        int64_t kb = 0;
        auto [end, ec] = std::from_chars(line.data() + at, line.data() + line.size(), kb);
        if (ec != std::errc() || kb < 0) return std::nullopt;
        std::string_view unit(end, line.data() + line.size() - end);
        while (!unit.empty() && unit.front() == ' ') unit.remove_prefix(1);
        // A bare number counts as bytes and "kB" as 1024, so 16 kB gives 16384. Another unit gives
        // 0, which is refused before it can divide.
        int64_t scale = unit == "kB" ? 1024 : unit.empty() ? 1 : 0;
        if (scale == 0 || kb > INT64_MAX / scale) return std::nullopt;
        return kb * scale;
    }
    return std::nullopt;
}

}  // namespace

bool DeviceInfo::ReadMemInfo(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        Log::Warning("{}: cannot be read; the device memory reads as 0", file.string());
        total_ = available_ = 0;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    bool complete = true;
    for (auto [field, slot] : {std::pair<const char*, std::optional<int64_t>*>{"MemTotal", &total_},
                               std::pair<const char*, std::optional<int64_t>*>{"MemAvailable", &available_}}) {
        if (auto bytes = FieldBytes(text, field)) {
            *slot = *bytes;
        } else {
            Log::Warning("{}: no readable field {}; it reads as 0", file.string(), field);
            *slot = 0;
            complete = false;
        }
    }
    return complete;
}

void DeviceInfo::ReadHostOnce() {
    if (hostRead_) return;
    // Set before reading, so a failed read is not tried again.
    hostRead_ = true;
    // Values already set stay; only the missing ones come from the host.
    auto total = total_, available = available_;
    ReadMemInfo(kMemInfoFile);
    if (total) total_ = total;
    if (available) available_ = available;
}

int64_t DeviceInfo::totalMemoryBytes() {
    if (!total_) ReadHostOnce();
    return total_.value_or(0);
}

int64_t DeviceInfo::availableMemoryBytes() {
    if (!available_) ReadHostOnce();
    return available_.value_or(0);
}

int DeviceInfo::systemMemorySize() {
    if (systemMb_) return *systemMb_;
    const int64_t total = totalMemoryBytes();
    if (total <= 0) {
        Log::Warning("The device memory is unknown; the system memory reads as {} MB", kFallbackSystemMemoryMb);
        // Storing the fallback keeps the warning to one; a known total is converted anew on each
        // call.
        systemMb_ = kFallbackSystemMemoryMb;
        return *systemMb_;
    }
    return static_cast<int>(total / (1024 * 1024));
}

}  // namespace engine

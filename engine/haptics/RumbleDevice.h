#pragma once
#include <cstdint>
#include <string>

namespace engine {

// A device with rumble motors. A new rumble replaces the one still running.
class RumbleDevice {
public:
    virtual ~RumbleDevice() = default;
    virtual std::string name() const = 0;
    // Motor strengths 0 to 65535 for `milliseconds`; false when the device has no rumble.
    virtual bool Rumble(uint16_t low, uint16_t high, uint32_t milliseconds) = 0;
};

}  // namespace engine

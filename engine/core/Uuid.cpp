/*
 * Turns two consecutive 64-bit draws of the seeded generator into UUID text, so the same seed and
 * number of earlier calls give the same id.
 */
#include "engine/core/Uuid.h"

namespace engine {

void UuidSource::Seed(uint64_t seed) {
    // Kept apart from RandomSource's stream for the same seed.
    gen_.seed(seed ^ 0x9e3779b97f4a7c15ull);
}

std::string UuidSource::NewUuid() {
    uint64_t hi = gen_(), lo = gen_();
    hi = (hi & ~0xf000ull) | 0x4000ull;              // version 4
    lo = (lo & ~(0xc0ull << 56)) | (0x80ull << 56);  // variant 10xx
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        const uint64_t word = i < 8 ? hi : lo;
        // Bytes go out from the most significant end: i = 0 shifts by 56, i = 7 by 0, and i = 8
        // starts again at 56 on lo.
        const unsigned b = static_cast<unsigned>((word >> (56 - 8 * (i % 8))) & 0xff);
        out.push_back(hex[b >> 4]);
        out.push_back(hex[b & 0xf]);
    }
    return out;
}

}  // namespace engine

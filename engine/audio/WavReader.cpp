/*
 * Turns WAV bytes into interleaved float samples and back. Decode walks the chunks until it meets
 * the sample data, checks the format it collected on the way, and converts sample by sample;
 * ReadFile loads a file of limited size and hands it to Decode. On failure the error text is set
 * and the output clip is left untouched, as it is first written after the last check.
 */
#include "engine/audio/WavReader.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace engine {

namespace {

constexpr size_t kMaxFileBytes = 256u * 1024u * 1024u;  // far above any sound of the game

// Little-endian: the bytes 10 27 00 00 (hex) give 10000. The top byte is widened to unsigned
// first, since shifting 128 or more by 24 does not fit a signed int.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Integer samples are divided by half their range, so the lowest 16-bit value, -32768, gives
// exactly -1 and the highest, 32767, falls just short of 1. The caller must have bits / 8 readable
// bytes at p.
float Sample(const uint8_t* p, int bits, bool isFloat) {
    if (isFloat) {
        float f;
        std::memcpy(&f, p, 4);
        if (!(f == f)) return 0.f;  // NaN
        return std::clamp(f, -1.f, 1.f);
    }
    switch (bits) {
        // 8-bit WAV samples are unsigned with silence at 128: 0 gives -1 and 255 gives about
        // 0.992.
        case 8: return (static_cast<int>(p[0]) - 128) / 128.f;
        case 16: return static_cast<int16_t>(U16(p)) / 32768.f;
        case 24: {
            // The three bytes go to the top of the word so that the shift back down carries the
            // sign: FF FF FF becomes -256, then -1.
            int32_t v = (p[0] << 8) | (p[1] << 16) | (static_cast<uint32_t>(p[2]) << 24);
            return static_cast<float>(v >> 8) / 8388608.f;
        }
        default: return static_cast<float>(static_cast<int32_t>(U32(p)) / 2147483648.0);
    }
}

}  // namespace

bool WavReader::Decode(std::span<const uint8_t> b, ClipData& out, std::string& error) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    bool haveFmt = false;
    int format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    // Room for a whole 8-byte chunk header is required, which also keeps the subtraction for avail
    // from going below zero.
    while (pos + 8 <= b.size()) {
        const uint8_t* h = b.data() + pos;
        size_t size = U32(h + 4);
        size_t body = pos + 8;
        size_t avail = b.size() - body;
        if (std::memcmp(h, "fmt ", 4) == 0) {
            // The fields read below end 16 bytes into the chunk body, so a shorter chunk would
            // mean reading beyond it.
            if (size < 16 || size > avail) {
                error = "broken fmt chunk";
                return false;
            }
            format = U16(h + 8);
            channels = U16(h + 10);
            rate = U32(h + 12);
            bits = U16(h + 22);
            if (format == 0xFFFE && size >= 40) format = U16(h + 32);  // the extensible sub-format
            haveFmt = true;
        } else if (std::memcmp(h, "data", 4) == 0) {
            data = h + 8;
            dataSize = std::min(size, avail);
            // The walk ends at the first data chunk, so the fmt chunk has to come before it;
            // otherwise the file is refused with "no fmt chunk".
            break;
        }
        if (size > avail) break;
        // Chunks are padded to an even length: a body of 5 bytes takes up 6.
        pos = body + size + (size & 1);
    }
    if (!haveFmt) {
        error = "no fmt chunk";
        return false;
    }
    if (!data) {
        error = "no data chunk";
        return false;
    }
    bool isFloat = format == 3;
    if (format != 1 && !isFloat) {
        error = "unsupported encoding " + std::to_string(format);
        return false;
    }
    if ((isFloat && bits != 32) || (!isFloat && bits != 8 && bits != 16 && bits != 24 && bits != 32)) {
        error = "unsupported sample size " + std::to_string(bits);
        return false;
    }
    if (channels < 1 || channels > 8) {
        error = "unsupported channel count " + std::to_string(channels);
        return false;
    }
    if (rate < 1000 || rate > 384000) {
        error = "unsupported sample rate " + std::to_string(rate);
        return false;
    }
    size_t bytesPerSample = static_cast<size_t>(bits) / 8;
    size_t frameBytes = bytesPerSample * channels;
    // The checks above keep frameBytes above zero. The division drops a partial last frame: 10
    // bytes of 16-bit stereo, at 4 bytes a frame, give 2 frames.
    size_t frames = dataSize / frameBytes;
    out.channels = channels;
    out.frequency = static_cast<int>(rate);
    out.samples.resize(frames * channels);
    for (size_t i = 0; i < frames * channels; ++i) out.samples[i] = Sample(data + i * bytesPerSample, bits, isFloat);
    return true;
}

bool WavReader::ReadFile(const std::filesystem::path& file, ClipData& out, std::string& error) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = "cannot read the file";
        return false;
    }
    // Checked before loading, so an oversized file is refused without its bytes being read into
    // memory.
    if (size > kMaxFileBytes) {
        error = "file too large";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return false;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Decode(bytes, out, error);
}

std::string WavReader::Encode16(const ClipData& d) {
    auto put32 = [](std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto put16 = [](std::string& s, uint16_t v) {
        s.push_back(static_cast<char>(v & 0xFF));
        s.push_back(static_cast<char>(v >> 8));
    };
    uint32_t dataBytes = static_cast<uint32_t>(d.samples.size() * 2);
    std::string s = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: the header is 44 bytes, hence 36 plus the
    // samples. Four samples take 8 bytes and give 44.
    put32(s, 36 + dataBytes);
    s += "WAVEfmt ";
    put32(s, 16);
    put16(s, 1);
    put16(s, static_cast<uint16_t>(d.channels));
    put32(s, static_cast<uint32_t>(d.frequency));
    put32(s, static_cast<uint32_t>(d.frequency * d.channels * 2));
    put16(s, static_cast<uint16_t>(d.channels * 2));
    put16(s, 16);
    s += "data";
    put32(s, dataBytes);
    for (float f : d.samples) {
        float c = std::clamp(f, -1.f, 1.f);
        // Scaled by 32767 so that 1 still fits 16 bits; Decode divides by 32768, so full scale
        // comes back as about 0.99997.
        put16(s, static_cast<uint16_t>(static_cast<int16_t>(c * 32767.f)));
    }
    return s;
}

}  // namespace engine

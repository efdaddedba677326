/*
 * WAV files are assembled in memory from small chunk builders, and the reader's samples or error
 * text are checked. The builders nest: a fmt and a data chunk are joined and wrapped in a RIFF
 * header, which lets a test leave out, shorten or misdeclare a part. The last test goes the other
 * way and decodes what the encoder wrote.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/WavReader.h"

using namespace engine;

namespace {

// The defaults describe valid mono 16-bit PCM. The tables fill it by position, so the order of the
// fields matters.
struct WavSpec {
    int format = 1;
    int channels = 1;
    int rate = 8000;
    int bits = 16;
    std::string payload;
};

// RIFF numbers are little-endian, lowest byte first: 8000 is 0x1F40 and becomes 40 1F 00 00.
// Shifting keeps this independent of the host's byte order.
void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}

std::string Fmt(const WavSpec& w) {
    std::string s = "fmt ";
    Put32(s, 16);
    Put16(s, static_cast<uint16_t>(w.format));
    Put16(s, static_cast<uint16_t>(w.channels));
    Put32(s, static_cast<uint32_t>(w.rate));
    // Bytes per second, followed by bytes per frame. For stereo 16-bit at 22050 these are 88200
    // and 4.
    Put32(s, static_cast<uint32_t>(w.rate * w.channels * w.bits / 8));
    Put16(s, static_cast<uint16_t>(w.channels * w.bits / 8));
    Put16(s, static_cast<uint16_t>(w.bits));
    return s;
}

// The declared size is separate from the payload so that a test can promise more bytes than it
// supplies.
std::string Data(const std::string& payload, uint32_t declared) {
    std::string s = "data";
    Put32(s, declared);
    return s + payload;
}

std::string Riff(const std::string& chunks) {
    std::string s = "RIFF";
    // The RIFF size counts what follows it: the four letters of "WAVE" plus the chunks.
    Put32(s, static_cast<uint32_t>(4 + chunks.size()));
    return s + "WAVE" + chunks;
}

std::string Pcm16(std::initializer_list<int16_t> v) {
    std::string s;
    // The cast keeps the two's complement bits, so -16384 is written as 0xC000.
    for (int16_t x : v) Put16(s, static_cast<uint16_t>(x));
    return s;
}

bool Decode(const std::string& bytes, ClipData& out, std::string& err) {
    return WavReader::Decode({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, out, err);
}

TEST(WavReader, DecodesEachSampleEncodingToTheSameValues) {
    struct Case {
        const char* name;
        WavSpec spec;
        std::vector<float> expected;
    };
    float half = 0.5f;
    std::string f32;
    for (float f : {half, -half}) {
        char b[4];
        std::memcpy(b, &f, 4);
        f32.append(b, 4);
    }
    // Each row encodes one half and minus one half; for 16 bits that is 16384 / 32768 = 0.5. The
    // byte strings pass their length explicitly, because some contain zero bytes and would
    // otherwise end at the first one.
    const Case cases[] = {
        {"pcm8", {1, 1, 8000, 8, std::string("\xC0\x40", 2)}, {0.5f, -0.5f}},
        {"pcm16", {1, 1, 8000, 16, Pcm16({16384, -16384})}, {0.5f, -0.5f}},
        {"pcm24", {1, 1, 8000, 24, std::string("\x00\x00\x40\x00\x00\xC0", 6)}, {0.5f, -0.5f}},
        {"pcm32", {1, 1, 8000, 32, std::string("\x00\x00\x00\x40\x00\x00\x00\xC0", 8)}, {0.5f, -0.5f}},
        {"float32", {3, 1, 8000, 32, f32}, {0.5f, -0.5f}},
        {"stereo16", {1, 2, 22050, 16, Pcm16({16384, -16384})}, {0.5f, -0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClipData d;
        std::string err;
        ASSERT_TRUE(Decode(Riff(Fmt(c.spec) + Data(c.spec.payload, static_cast<uint32_t>(c.spec.payload.size()))), d, err)) << err;
        EXPECT_EQ(d.channels, c.spec.channels);
        EXPECT_EQ(d.frequency, c.spec.rate);
        ASSERT_EQ(d.samples.size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(d.samples[i], c.expected[i], 1e-4f);
    }
}

TEST(WavReader, RejectsBrokenFilesWithAReason) {
    WavSpec ok;
    std::string good = Pcm16({1, 2});
    std::string shortFmt = "fmt ";
    // A fmt body of 8 bytes, where PCM needs 16. The chunk itself is complete, so the reader has
    // to check the size and not just the end of the file.
    Put32(shortFmt, 8);
    shortFmt += std::string(8, '\0');
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // Each row breaks one thing, and the reason must match word for word. In the last row the
    // chunk declares 16 bytes but is cut after 4.
    const Case cases[] = {
        {"empty", "", "not a RIFF/WAVE file"},
        {"not riff", std::string(64, 'x'), "not a RIFF/WAVE file"},
        {"no fmt", Riff(Data(good, 4)), "no fmt chunk"},
        {"no data", Riff(Fmt(ok)), "no data chunk"},
        {"short fmt", Riff(shortFmt + Data(good, 4)), "broken fmt chunk"},
        {"compressed", Riff(Fmt({2, 1, 8000, 16, ""}) + Data(good, 4)), "unsupported encoding 2"},
        {"odd bits", Riff(Fmt({1, 1, 8000, 12, ""}) + Data(good, 4)), "unsupported sample size 12"},
        {"no channels", Riff(Fmt({1, 0, 8000, 16, ""}) + Data(good, 4)), "unsupported channel count 0"},
        {"zero rate", Riff(Fmt({1, 1, 0, 16, ""}) + Data(good, 4)), "unsupported sample rate 0"},
        {"fmt past the end", Riff(Fmt(ok).substr(0, 12)), "broken fmt chunk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClipData d;
        std::string err;
        EXPECT_FALSE(Decode(c.bytes, d, err));
        EXPECT_EQ(err, c.reason);
    }
}

TEST(WavReader, ShortDataChunkKeepsItsWholeFramesAndUnknownChunksAreSkipped) {
    WavSpec stereo{1, 2, 8000, 16, ""};
    // Declares 100 bytes, holds one whole stereo frame and half of the next.
    std::string payload = Pcm16({100, 200, 300});
    std::string list = "LIST";
    Put32(list, 3);
    list += "abc";
    // The declared size of 3 leaves this byte out. A reader that did not step over it would look
    // for the data chunk one byte too early.
    list.push_back('\0');  // pad byte of an odd chunk
    ClipData d;
    std::string err;
    ASSERT_TRUE(Decode(Riff(Fmt(stereo) + list + Data(payload, 100)), d, err)) << err;
    EXPECT_EQ(d.frames(), 1);
    EXPECT_EQ(d.samples.size(), 2u);
}

TEST(WavReader, EncodedFileDecodesBack) {
    ClipData in;
    in.channels = 2;
    in.frequency = 11025;
    in.samples = {0.f, 0.25f, -0.25f, 0.75f, 1.5f, -1.5f};
    ClipData out;
    std::string err;
    ASSERT_TRUE(Decode(WavReader::Encode16(in), out, err)) << err;
    EXPECT_EQ(out.channels, 2);
    EXPECT_EQ(out.frequency, 11025);
    ASSERT_EQ(out.samples.size(), in.samples.size());
    const float expected[] = {0.f, 0.25f, -0.25f, 0.75f, 1.f, -1.f};  // clamped on encode
    // A 16-bit step is about 0.00003, so the tolerance absorbs the rounding of encoding and
    // decoding.
    for (size_t i = 0; i < out.samples.size(); ++i) EXPECT_NEAR(out.samples[i], expected[i], 1e-3f);
}

}  // namespace

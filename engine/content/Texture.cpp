/*
 * Fills a texture's width and height from the first 24 bytes of a PNG file without decoding a
 * pixel. LoadFrom resets the size, checks the header bytes through a chain where the first failure
 * names the fault, and stores the size only when nothing failed. A failed check and a name without
 * a PNG file both still return true and leave 0 x 0, so a caller must read the size to tell them
 * from a success.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <string>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Widening each byte to uint32_t before the shift keeps p[0] << 24 out of signed overflow. Bytes
// 00 00 01 00 give 256.
uint32_t BigEndian(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

}  // namespace

Texture::Texture(std::string name, int width, int height) : width_(width), height_(height) { SetName(std::move(name)); }

bool Texture::LoadFrom(const std::filesystem::path& file) {
    width_ = height_ = 0;
    if (file.empty() || file.extension() != ".png") return true;  // a name only
    // The signature, then the first chunk, which must be the header: length, "IHDR", width, height.
    static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::array<unsigned char, 24> head{};
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    const char* fault = nullptr;
    if (!in || in.gcount() != static_cast<std::streamsize>(head.size())) fault = "too short for a PNG header";
    else if (!std::equal(kSignature.begin(), kSignature.end(), head.begin())) fault = "no PNG signature";
    else if (BigEndian(&head[8]) != 13 || std::string(reinterpret_cast<const char*>(&head[12]), 4) != "IHDR")
        fault = "the first chunk is no IHDR header";
    const uint32_t w = fault ? 0 : BigEndian(&head[16]);
    const uint32_t h = fault ? 0 : BigEndian(&head[20]);
    // PNG sizes are at most 2^31 - 1; zero is not a picture.
    if (!fault && (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu)) fault = "width or height out of range";
    if (fault) {
        Log::Error("Texture '{}': {}; its size reads 0 x 0", file.string(), fault);
        return true;
    }
    width_ = static_cast<int>(w);
    height_ = static_cast<int>(h);
    return true;
}

}  // namespace engine

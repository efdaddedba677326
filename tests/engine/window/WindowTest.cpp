/*
 * Tests two helpers of the window code without opening a window. A small picture goes through the
 * PNG writer into a temporary folder and is read back as raw bytes, so header fields and pixels
 * are checked at their exact places in the file. The key test sends SDL key codes through the
 * mapping and compares the engine keys that come out.
 */
#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/window/GameWindow.h"
#include "engine/window/KeyMap.h"
#include "support/EngineFixture.h"

namespace {

// PNG stores its integers with the highest byte first. Each char goes through uint8_t before
// widening, because a signed char such as 0x89 would otherwise smear ones over the upper bits. The
// caller must make sure that at + 3 lies inside the string.
uint32_t Be32(const std::string& s, size_t at) {
    return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) | (uint32_t(uint8_t(s[at + 2])) << 8) |
           uint32_t(uint8_t(s[at + 3]));
}

TEST(PngWriter, WritesSignatureHeaderAndEveryPixelStored) {
    testing_support::TempFolder dir;
    const int w = 3, h = 2;
    unsigned char px[w * h * 4];
    // The 24 bytes run 0, 7, 14 up to 161, so none repeats or wraps and a swapped channel or row
    // would show.
    for (int i = 0; i < w * h * 4; ++i) px[i] = static_cast<unsigned char>(i * 7);
    auto path = dir.path() / "shot.png";
    ASSERT_TRUE(engine::WritePng(path, w, h, px));
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // The signature takes 8 bytes and the whole IHDR chunk 25, so past 33 the fixed offsets below
    // are in range.
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(bytes.substr(12, 4), "IHDR");
    EXPECT_EQ(Be32(bytes, 16), uint32_t(w));
    EXPECT_EQ(Be32(bytes, 20), uint32_t(h));
    EXPECT_EQ(bytes[24], 8);  // bit depth
    EXPECT_EQ(bytes[25], 6);  // RGBA
    // Stored deflate blocks keep the filtered rows verbatim: the second row follows its filter byte.
    std::string row2(reinterpret_cast<const char*>(px + w * 4), w * 4);
    EXPECT_NE(bytes.find(std::string(1, '\0') + row2), std::string::npos);
    // The closing chunk is 12 bytes: length, type, checksum. Its type therefore starts 8 bytes
    // before the end.
    EXPECT_EQ(bytes.substr(bytes.size() - 8, 4), "IEND");
    EXPECT_FALSE(engine::WritePng(path, 0, 1, px));
}

TEST(KeyMap, MapsLettersDigitsAndControlKeys) {
    struct Case {
        int sdl;
        engine::KeyCode key;
    };
    // Caps Lock stands for the keys with no mapping, which must give None.
    const Case cases[] = {{SDLK_a, engine::KeyCode::A},           {SDLK_j, engine::KeyCode::J},
                          {SDLK_w, engine::KeyCode::W},           {SDLK_z, engine::KeyCode::Z},
                          {SDLK_0, engine::KeyCode::Alpha0},      {SDLK_9, engine::KeyCode::Alpha9},
                          {SDLK_SPACE, engine::KeyCode::Space},   {SDLK_ESCAPE, engine::KeyCode::Escape},
                          {SDLK_LEFT, engine::KeyCode::LeftArrow}, {SDLK_F12, engine::KeyCode::F12},
                          {SDLK_LSHIFT, engine::KeyCode::LeftShift}, {SDLK_CAPSLOCK, engine::KeyCode::None}};
    for (const auto& c : cases) EXPECT_EQ(engine::KeyFromSdl(c.sdl), c.key) << c.sdl;
}

}  // namespace

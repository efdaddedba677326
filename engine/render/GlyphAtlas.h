#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Glyphs of one font rasterised on demand into one single-channel page per pixel size.
// Without the font every glyph is missing, and callers draw boxes.
class GlyphAtlas {
public:
    static constexpr int kPageSize = 512;

    struct Glyph {
        bool valid = false;  // false: draw a box
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // in the page, v down
        int width = 0, height = 0;  // pixels
        int left = 0, top = 0;  // bearing from the pen position (top: up from the baseline)
        float advance = 0;
    };
    struct Page {
        int pixelSize = 0;
        std::vector<unsigned char> pixels;  // kPageSize squared, rows top first
        bool dirty = true;  // changed since last uploaded
        int penX = 1, penY = 1, rowHeight = 0;
        std::map<uint32_t, Glyph> glyphs;
        float ascender = 0, lineHeight = 0;
    };

    GlyphAtlas();
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Opens the font file; a missing or broken one is logged once and false.
    bool Open(const std::filesystem::path& font);
    bool hasFont() const { return face_ != nullptr; }

    Page& PageFor(int pixelSize);
    const Glyph& Get(Page& page, uint32_t codepoint);
    std::map<int, Page>& pages() { return pages_; }

    // Decodes UTF-8 (a broken byte reads as U+FFFD).
    static std::vector<uint32_t> Decode(const std::string& utf8);

private:
    struct Lib;
    std::unique_ptr<Lib> lib_;
    void* face_ = nullptr;
    bool reported_ = false;
    std::map<int, Page> pages_;
};

}  // namespace engine

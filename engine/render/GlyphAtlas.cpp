/*
 * Rasterises characters through FreeType the first time each is asked for and packs them into
 * 512x512 grey pages, one per pixel size. Open loads the face, PageFor picks the page, and Get
 * fills it and marks it dirty for upload. Open has to come before the first PageFor of a size,
 * because line metrics and glyphs are cached once and not measured again. The face is shared by
 * all pages, so its size is set anew before each use.
 */
#include "engine/render/GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

struct GlyphAtlas::Lib {
    FT_Library library = nullptr;
};

GlyphAtlas::GlyphAtlas() : lib_(std::make_unique<Lib>()) {}

GlyphAtlas::~GlyphAtlas() {
    // The face goes before the library, since FT_Done_FreeType also destroys the faces it still
    // owns.
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
    if (lib_->library) FT_Done_FreeType(lib_->library);
}

bool GlyphAtlas::Open(const std::filesystem::path& font) {
    if (face_) return true;
    if (!lib_->library && FT_Init_FreeType(&lib_->library) != 0) lib_->library = nullptr;
    FT_Face face = nullptr;
    if (!lib_->library || FT_New_Face(lib_->library, font.c_str(), 0, &face) != 0) {
        if (!reported_) Log::Warning("Font {} could not be read; text is drawn as boxes", font.string());
        reported_ = true;
        return false;
    }
    face_ = face;
    return true;
}

GlyphAtlas::Page& GlyphAtlas::PageFor(int pixelSize) {
    // Sizes outside 4..160 share the page at the limit: a request for 200 gets page 160.
    pixelSize = std::clamp(pixelSize, 4, 160);
    auto [it, made] = pages_.try_emplace(pixelSize);
    Page& p = it->second;
    if (made) {
        p.pixelSize = pixelSize;
        p.pixels.assign(size_t(kPageSize) * kPageSize, 0);
        p.ascender = pixelSize * 0.8f;
        p.lineHeight = pixelSize * 1.15f;
        if (auto* face = static_cast<FT_Face>(face_); face && FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)) == 0) {
            // FreeType gives these metrics in 26.6 fixed point, so 640 means 10 pixels.
            p.ascender = float(face->size->metrics.ascender) / 64.f;
            p.lineHeight = float(face->size->metrics.height) / 64.f;
        }
    }
    return p;
}

const GlyphAtlas::Glyph& GlyphAtlas::Get(Page& page, uint32_t codepoint) {
    if (auto it = page.glyphs.find(codepoint); it != page.glyphs.end()) return it->second;
    Glyph g;
    // Box metrics for a glyph that cannot be loaded: at size 32, advance 19.2, width 16, height
    // 22.
    g.advance = page.pixelSize * 0.6f;
    g.width = int(page.pixelSize * 0.5f);
    g.height = int(page.pixelSize * 0.7f);
    g.top = g.height;
    auto* face = static_cast<FT_Face>(face_);
    if (face && FT_Set_Pixel_Sizes(face, 0, FT_UInt(page.pixelSize)) == 0 &&
        FT_Load_Char(face, codepoint, FT_LOAD_RENDER) == 0) {
        const FT_Bitmap& bm = face->glyph->bitmap;
        int w = int(bm.width), h = int(bm.rows);
        g.advance = float(face->glyph->advance.x) / 64.f;
        g.left = face->glyph->bitmap_left;
        g.top = face->glyph->bitmap_top;
        g.width = w;
        g.height = h;
        // With penX at 500, a glyph 20 wide would pass 512, so a new row starts below the tallest
        // glyph of this one.
        if (page.penX + w + 1 > kPageSize) {
            page.penX = 1;
            page.penY += page.rowHeight + 1;
            page.rowHeight = 0;
        }
        // A glyph that does not fit keeps its metrics but stays invalid, and is cached that way;
        // nothing is evicted.
        if (page.penY + h + 1 <= kPageSize && w + 2 <= kPageSize) {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    page.pixels[size_t(page.penY + y) * kPageSize + size_t(page.penX + x)] =
                        bm.buffer[size_t(y) * size_t(std::abs(bm.pitch)) + size_t(x)];
            g.u0 = float(page.penX) / kPageSize;
            g.v0 = float(page.penY) / kPageSize;
            g.u1 = float(page.penX + w) / kPageSize;
            g.v1 = float(page.penY + h) / kPageSize;
            g.valid = true;
            page.penX += w + 1;
            page.rowHeight = std::max(page.rowHeight, h);
            page.dirty = true;
        }
    }
    return page.glyphs.emplace(codepoint, g).first->second;
}

std::vector<uint32_t> GlyphAtlas::Decode(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (n < 0) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask drops the length bits of the lead byte: E2 82 AC has n = 2, keeps 2 from E2 and
        // ends as U+20AC.
        uint32_t cp = n == 0 ? c : c & (0x3F >> n);
        bool ok = true;
        for (int k = 1; k <= n; ++k) {
            if (i + size_t(k) >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Just one byte is skipped, so the next may start a character: E2 41 gives U+FFFD,
            // then A.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(n) + 1;
    }
    return out;
}

}  // namespace engine

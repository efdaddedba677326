/*
 * Checks the two steps between a label's string and its glyphs: splitting markup into coloured
 * runs, and decoding UTF-8 into code points that the atlas can look up. Both are held to the same
 * rule for bad input: it never stops the text. Broken markup stays readable, broken bytes become
 * replacement characters, and a missing font gives boxes.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/RichText.h"

namespace {

using engine::Color;

TEST(RichText, ColourTagsSplitTheTextIntoRuns) {
    auto runs = engine::ParseRichText("Loading <color=#FF0000>50</color>%", Color::white(), true);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "Loading ");
    EXPECT_EQ(runs[0].color, Color::white());
    EXPECT_EQ(runs[1].text, "50");
    EXPECT_EQ(runs[1].color, Color::red());
    EXPECT_EQ(runs[2].text, "%");
    EXPECT_EQ(runs[2].color, Color::white());
}

TEST(RichText, NestedNamedAndAlphaTagsAndDroppedStyleTags) {
    Color base{1, 1, 1, 0.5f};
    // Closing a tag returns to the enclosing colour, so "d" is blue again and "e" has the base
    // colour. The bold tags vanish without making runs of their own.
    auto runs = engine::ParseRichText("<b>a<color=blue>b<color=#00FF0080>c</color>d</color></b>e", base, true);
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].text, "a");
    // A named colour brings no transparency of its own, so the label's 0.5 remains.
    EXPECT_EQ(runs[1].color, (Color{0, 0, 1, 0.5f}));
    EXPECT_EQ(runs[2].text, "c");
    EXPECT_NEAR(runs[2].color.a, 0.5f * 128.f / 255.f, 1e-4f) << "tag alpha times the label's";
    EXPECT_EQ(runs[3].text, "d");
    EXPECT_EQ(runs[4].text, "e");
    EXPECT_EQ(runs[4].color, base);
}

TEST(RichText, UnknownOrBrokenTagsAndPlainLabelsStayAsText) {
    struct Case {
        const char* in;
        bool rich;
        const char* out;
    };
    // Note the second case: the malformed opening tag stays as text while its closing tag is still
    // removed. With rich text off, nothing is interpreted.
    const Case cases[] = {{"a <x> b", true, "a <x> b"},
                          {"<color=#12>x</color>", true, "<color=#12>x"},
                          {"open <color", true, "open <color"},
                          {"<color=red>x</color>", false, "<color=red>x</color>"},
                          {"</color>stray", true, "stray"}};
    for (const auto& c : cases) {
        std::string all;
        // Runs are joined again, so the cases fix the visible text and not how it is divided.
        for (auto& r : engine::ParseRichText(c.in, Color::white(), c.rich)) all += r.text;
        EXPECT_EQ(all, c.out) << c.in;
    }
}

TEST(GlyphAtlas, DecodesUtf8AndMarksBrokenBytes) {
    // The literal is split after FF because a hexadecimal escape takes in as many digits as
    // follow, and "b" is one. FF cannot start a sequence and the final C3 lacks its second byte;
    // each gives one FFFD, and decoding resumes at "b".
    auto cps = engine::GlyphAtlas::Decode("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xFF" "b\xC3");
    const std::vector<uint32_t> want = {'a', 0xE9, 0x20AC, 0x1F600, 0xFFFD, 'b', 0xFFFD};
    EXPECT_EQ(cps, want);
}

TEST(GlyphAtlas, AMissingFontIsReportedOnceAndGlyphsBecomeBoxes) {
    engine::LogCapture log;
    engine::GlyphAtlas atlas;
    EXPECT_FALSE(atlas.Open("/nonexistent/font.ttf"));
    // The second attempt fails as well but must not log again.
    EXPECT_FALSE(atlas.Open("/nonexistent/font.ttf"));
    EXPECT_EQ(log.Count("Font /nonexistent/font.ttf could not be read; text is drawn as boxes"), 1);
    auto& page = atlas.PageFor(20);
    const auto& g = atlas.Get(page, 'A');
    EXPECT_FALSE(g.valid);
    // An invalid glyph still has a width and an advance, so text can be laid out without a font.
    EXPECT_GT(g.width, 0);
    EXPECT_GT(g.advance, 0);
}

}  // namespace

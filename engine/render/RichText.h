#pragma once
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

// A stretch of text in one colour.
struct TextRun {
    std::string text;
    Color color;
};

// Splits a label into runs by its colour tags: <color=#RRGGBB>, <color=#RRGGBBAA> or
// <color=name> up to </color>, nested. <b>, <i> and <size=N> (and their ends) are dropped.
// Anything else, and every tag when `rich` is false, stays as text.
std::vector<TextRun> ParseRichText(const std::string& text, Color base, bool rich);

// "#RRGGBB", "#RRGGBBAA" or a colour name (red, green, blue, white, black, yellow, cyan,
// magenta, grey, gray, orange); false for anything else.
bool ParseTagColor(const std::string& value, Color& out);

}  // namespace engine

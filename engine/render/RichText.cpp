/*
 * Splits marked-up text into runs of one colour each. ParseRichText scans for tags and keeps a
 * stack of colours: a colour tag goes through ParseTagColor and pushes, its closing tag pops, and
 * text takes the colour on top. Bold, italic and size tags are removed without effect, and an
 * unknown tag stays as text.
 */
#include "engine/render/RichText.h"

#include <cctype>

namespace engine {

namespace {

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // tolower is undefined for negative char values other than EOF, hence the unsigned cast.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

bool ParseTagColor(const std::string& value, Color& out) {
    std::string v = value;
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#') {
        if (v.size() != 7 && v.size() != 9) return false;
        float ch[4] = {1, 1, 1, 1};
        // Each turn reads two digits after the #: #FF8000 gives 1, 0.502 and 0, with alpha left at
        // 1.
        for (size_t i = 0; i + 1 < v.size(); i += 2) {
            int hi = Hex(v[i + 1]), lo = i + 2 < v.size() ? Hex(v[i + 2]) : -1;
            if (hi < 0 || lo < 0) return false;
            ch[i / 2] = float(hi * 16 + lo) / 255.f;
        }
        out = {ch[0], ch[1], ch[2], ch[3]};
        return true;
    }
    struct Named {
        const char* name;
        Color color;
    };
    static const Named names[] = {{"red", Color::red()},       {"green", {0.f, 0.5f, 0.f, 1.f}}, {"blue", Color::blue()},
                                  {"white", Color::white()},   {"black", Color::black()},        {"yellow", {1.f, 1.f, 0.f, 1.f}},
                                  {"cyan", Color::cyan()},     {"magenta", Color::magenta()},    {"grey", Color::gray()},
                                  {"gray", Color::gray()},     {"orange", {1.f, 0.65f, 0.f, 1.f}}};
    for (const auto& n : names)
        if (v == n.name) {
            out = n.color;
            return true;
        }
    return false;
}

std::vector<TextRun> ParseRichText(const std::string& text, Color base, bool rich) {
    std::vector<TextRun> runs;
    // The base colour sits at the bottom and is not popped, so back() stays valid however many
    // closing tags come.
    std::vector<Color> stack{base};
    auto add = [&](const std::string& s) {
        if (s.empty()) return;
        // Neighbours of equal colour merge, so a removed tag does not split a run.
        if (!runs.empty() && runs.back().color == stack.back()) runs.back().text += s;
        else runs.push_back({s, stack.back()});
    };
    size_t i = 0;
    while (i < text.size()) {
        size_t open = rich ? text.find('<', i) : std::string::npos;
        if (open == std::string::npos) {
            add(text.substr(i));
            break;
        }
        add(text.substr(i, open - i));
        size_t close = text.find('>', open);
        if (close == std::string::npos) {
            add(text.substr(open));
            break;
        }
        std::string tag = text.substr(open + 1, close - open - 1);
        bool known = true;
        Color c;
        if (tag.rfind("color=", 0) == 0 && ParseTagColor(tag.substr(6), c)) {
            // Coloured text fades with the base colour: alpha 0.5 in both gives 0.25.
            c.a *= base.a;
            stack.push_back(c);
        } else if (tag == "/color") {
            if (stack.size() > 1) stack.pop_back();
        } else if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "/size" || tag.rfind("size=", 0) == 0) {
        } else {
            known = false;
        }
        if (known) {
            i = close + 1;
        } else {
            add("<");
            // Resumes right after the opening bracket, not after the closing one, so a real tag
            // further along that stretch is still found.
            i = open + 1;
        }
    }
    return runs;
}

}  // namespace engine

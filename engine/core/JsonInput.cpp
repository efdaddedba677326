/*
 * Guards the reading of JSON from outside: it bounds file size and nesting before a tree is built,
 * and reports failures as text instead of exceptions. A caller typically loads text with ReadFile
 * and hands it to Parse, which runs CheckLimits first. WholeNumber and Short then help to validate
 * parsed values and to quote them in messages.
 */
#include "engine/core/JsonInput.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <fstream>
#include <functional>

namespace engine::json_input {

// Brackets are only counted, not matched by kind; malformed text is left to the parser. With
// maxDepth 2, [[1]] passes and the third [ of [[[1]]] is refused.
std::optional<std::string> CheckLimits(std::string_view text, const JsonLimits& limits) {
    if (text.size() > limits.maxBytes)
        return fmt::format("larger than {} bytes ({} bytes)", limits.maxBytes, text.size());
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and brackets behind it stay text.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                if (++depth > limits.maxDepth) return fmt::format("nested deeper than {} levels", limits.maxDepth);
                break;
            case ']':
            case '}':
                // Stray closers stop at zero; a negative depth would let later openers nest beyond
                // the limit.
                if (depth > 0) --depth;
                break;
            default: break;
        }
    }
    return std::nullopt;
}

std::optional<nlohmann::json> Parse(std::string_view text, const JsonLimits& limits, std::string& error,
                                    const std::function<void(const std::string&)>& onKey) {
    if (auto problem = CheckLimits(text, limits)) {
        error = *problem;
        return std::nullopt;
    }
    try {
        if (!onKey) return nlohmann::json::parse(text.begin(), text.end());
        nlohmann::json::parser_callback_t cb = [&onKey](int depth, nlohmann::json::parse_event_t event,
                                                        nlohmann::json& parsed) {
            // Keys of the top-level object arrive at depth 1, nested ones deeper. The order has to
            // be caught here because the parsed object stores its keys sorted. Returning true
            // keeps every value.
            if (depth == 1 && event == nlohmann::json::parse_event_t::key) onKey(parsed.get<std::string>());
            return true;
        };
        return nlohmann::json::parse(text.begin(), text.end(), cb);
    } catch (const nlohmann::json::exception& e) {
        // Parse errors and number overflows alike.
        error = std::string("broken JSON: ") + e.what();
        return std::nullopt;
    }
}

bool ReadFile(const std::filesystem::path& file, const JsonLimits& limits, std::string& text, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "file not found";
        return false;
    }
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    // A failed size query is no error here; the check in the read loop still enforces the limit.
    if (!ec && size > limits.maxBytes) {
        error = fmt::format("larger than {} bytes ({} bytes)", limits.maxBytes, size);
        return false;
    }
    // Read in chunks and stop past the limit, in case the file grows meanwhile.
    std::string data;
    char chunk[65536];
    // The last, short read fails but still delivers bytes, hence the gcount test. A 70000-byte
    // file comes as 65536 and then 4464 bytes.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        data.append(chunk, static_cast<size_t>(in.gcount()));
        if (data.size() > limits.maxBytes) {
            error = fmt::format("larger than {} bytes", limits.maxBytes);
            return false;
        }
    }
    // The caller's text is replaced only on success.
    text = std::move(data);
    return true;
}

std::string Short(const nlohmann::json& value, size_t maxChars) {
    // Invalid UTF-8 is replaced rather than thrown on, so building an error message cannot fail
    // over it. The cut below counts bytes: with a maxChars of 60 the result has at most 63.
    std::string s = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (s.size() > maxChars) {
        s.resize(maxChars);
        s += "...";
    }
    return s;
}

bool WholeNumber(const nlohmann::json& j, int64_t& out) {
    // Unsigned values must be tested first: is_number_integer is true for them as well, and one
    // above the int64_t maximum would wrap in the conversion.
    if (j.is_number_unsigned()) {
        if (j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
        out = static_cast<int64_t>(j.get<uint64_t>());
        return true;
    }
    if (j.is_number_integer()) {
        out = j.get<int64_t>();
        return true;
    }
    if (!j.is_number_float()) return false;
    double d = j.get<double>();
    // 2^63 is exact in a double; anything from it up does not fit.
    if (!std::isfinite(d) || d != std::trunc(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0) return false;
    // The range test above makes this cast well defined: 3.0 gives 3, while 3.5 was refused. As in
    // every refusal, out is then left unchanged.
    out = static_cast<int64_t>(d);
    return true;
}

}  // namespace engine::json_input

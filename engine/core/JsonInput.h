#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Limits every reader of outside JSON applies before building anything: the shipped files need
// a few levels and a few hundred kilobytes at most, so anything far beyond is refused whole.
struct JsonLimits {
    size_t maxBytes;
    int maxDepth = 128;
};

// Content files (scenes, templates, data assets, layers).
inline constexpr JsonLimits kContentJsonLimits{64u << 20};
// Small inputs given at start (a remote table, scripted input) and saved records.
inline constexpr JsonLimits kSmallJsonLimits{4u << 20};

namespace json_input {

// Why `text` breaks the limits (size or nesting), or nullopt. Runs in one pass without recursion.
std::optional<std::string> CheckLimits(std::string_view text, const JsonLimits& limits);

// Parses `text` after checking the limits. On failure returns nullopt and sets `error` to the
// fault (the caller adds the file name). `onKey` sees each key of the top-level object in text
// order, for readers that keep the file's order.
std::optional<nlohmann::json> Parse(std::string_view text, const JsonLimits& limits, std::string& error,
                                    const std::function<void(const std::string&)>& onKey = {});

// Reads a whole file of at most limits.maxBytes; false with `error` set ("file not found", too large).
bool ReadFile(const std::filesystem::path& file, const JsonLimits& limits, std::string& text, std::string& error);

// A value for an error message: its JSON text cut to a short prefix.
std::string Short(const nlohmann::json& value, size_t maxChars = 60);

// A JSON integer, or a float with no fraction (3.0), that fits 64 bits.
bool WholeNumber(const nlohmann::json& j, int64_t& out);

}  // namespace json_input
}  // namespace engine

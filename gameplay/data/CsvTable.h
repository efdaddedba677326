#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The comma-separated tables under content/: one row per line, the first line a header, fields
// split at every comma (no quoting). Shared by the table assets' importers.
class CsvTable {
public:
    // An authored table path, resolved under the engine's content folder.
    static std::filesystem::path ResolvePath(std::string_view authoredPath);
    // Every line of the file with "\r" removed (a final newline ends the last line, it does not
    // start another); nullopt with `error` naming the file when it cannot be read.
    static std::optional<std::vector<std::string>> ReadAllLines(const std::filesystem::path& file, std::string& error);
    static std::vector<std::string_view> Split(std::string_view line);
    // A whole number, blanks around it and a sign allowed; false for anything else (also past
    // the int range), `out` untouched.
    static bool ParseInt(std::string_view field, int& out);
    // The first `count` fields of `line` as whole numbers; nullopt when there are fewer or one
    // does not parse. Later fields are ignored.
    static std::optional<std::vector<int>> LeadingInts(std::string_view line, size_t count);
};

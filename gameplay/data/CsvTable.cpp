/*
 * Turns comma-separated text into integers in steps: ResolvePath locates the file, ReadAllLines
 * cuts it into lines, Split cuts a line into fields, and LeadingInts converts the first fields
 * through ParseInt. The header row comes back like the other lines, so the caller has to pass over
 * it. The fields from Split are views into the line, which must outlive them.
 */
#include "gameplay/data/CsvTable.h"

#include <charconv>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/storage/SafeFile.h"

std::filesystem::path CsvTable::ResolvePath(std::string_view authoredPath) {
    return engine::Engine::Current().contentFolder() / std::filesystem::path(authoredPath);
}

std::optional<std::vector<std::string>> CsvTable::ReadAllLines(const std::filesystem::path& file, std::string& error) {
    std::optional<std::string> text = engine::SafeFile::ReadAll(file);
    if (!text) {
        // The error_code overload keeps exists() from throwing; a check that fails is reported as
        // "file not found".
        std::error_code ec;
        error = std::filesystem::exists(file, ec) ? "could not read " + file.string() : "file not found: " + file.string();
        return std::nullopt;
    }
    std::vector<std::string> lines;
    std::string current;
    for (char c : *text) {
        if (c == '\r') continue;
        if (c == '\n') {
            lines.push_back(std::move(current));
            // A moved-from string has an unspecified value, so it is cleared before reuse.
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    // "a\nb" and "a\nb\n" both give two lines, while an empty line in the middle is kept.
    if (!current.empty()) lines.push_back(std::move(current));
    return lines;
}

std::vector<std::string_view> CsvTable::Split(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        size_t comma = line.find(',', start);
        // "1,,3" gives three fields, the middle one empty, and an empty line gives one empty
        // field.
        if (comma == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

bool CsvTable::ParseInt(std::string_view field, int& out) {
    constexpr std::string_view blanks = " \t\v\f\r\n";
    const size_t first = field.find_first_not_of(blanks);
    if (first == std::string_view::npos) return false;
    field = field.substr(first, field.find_last_not_of(blanks) - first + 1);
    // from_chars takes a minus but not a plus; a plus may only stand before a digit.
    if (field.size() > 1 && field[0] == '+' && field[1] >= '0' && field[1] <= '9') field.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The end check rejects trailing text: "12x" yields 12 but stops at the x, so it fails.
    if (ec != std::errc() || end != field.data() + field.size()) return false;
    out = value;
    return true;
}

std::optional<std::vector<int>> CsvTable::LeadingInts(std::string_view line, size_t count) {
    std::vector<std::string_view> fields = Split(line);
    if (fields.size() < count) return std::nullopt;
    std::vector<int> values(count);
    for (size_t i = 0; i < count; ++i)
        if (!ParseInt(fields[i], values[i])) return std::nullopt;
    return values;
}

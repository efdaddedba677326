/*
 * Turns a content name into a file path under a root by working on the text alone, so the file
 * need not exist, and gives up at the first check that fails.
 */
#include "engine/content/ContentPath.h"

namespace engine {

namespace fs = std::filesystem;

std::optional<fs::path> ContentPath(const fs::path& root, std::string_view relative, std::string_view extension,
                                    std::string& error) {
    if (relative.empty()) {
        error = "empty name";
        return std::nullopt;
    }
    if (relative.find('\0') != std::string_view::npos) {
        error = "name holds a NUL byte";
        return std::nullopt;
    }
    // The root name is tested as well because on Windows "C:x" names a drive without being
    // absolute.
    if (relative.front() == '/' || relative.front() == '\\' || fs::path(relative).is_absolute() ||
        fs::path(relative).has_root_name()) {
        error = "absolute path";
        return std::nullopt;
    }
    // Segments are checked before normalizing, which would fold "a/../b" into "b" and hide the
    // step. Whole segments are compared, so "..b" passes.
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = relative.size();
        if (relative.substr(start, end - start) == "..") {
            error = "path steps out of its folder";
            return std::nullopt;
        }
        start = end + 1;
    }
    fs::path base = root.lexically_normal();
    // The extension is appended, not swapped in: "v1.2" with ".json" gives "v1.2.json".
    fs::path full = (root / (std::string(relative) + std::string(extension))).lexically_normal();
    auto [b, f] = std::mismatch(base.begin(), base.end(), full.begin(), full.end());
    // A trailing empty element of the base ("dir/") matches anything.
    if (b != base.end() && !(std::next(b) == base.end() && b->empty())) {
        error = "path leaves its folder";
        return std::nullopt;
    }
    return full;
}

}  // namespace engine

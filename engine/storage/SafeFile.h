#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Whole-file reads and crash-safe whole-file writes for the files the game saves.
class SafeFile {
public:
    // Writes data to a temporary file in the same folder, flushes it to disk, renames it over path
    // and flushes the folder, so a crash leaves the old file or the new one, never a mix. On failure
    // logs an error, leaves the old file as it was and returns false.
    static bool WriteAtomic(const std::filesystem::path& path, std::string_view data);
    // The file's bytes; nullopt when it is missing (silently) or unreadable (with an error logged).
    static std::optional<std::string> ReadAll(const std::filesystem::path& path);
    // True for content no loader can use: empty, or only whitespace and NUL bytes (a file that a
    // crash left zero-filled). Loaders then fall back to their defaults with a warning.
    static bool LooksEmptyOrZeroed(std::string_view data);
};

}  // namespace engine

#pragma once
#include <filesystem>
#include <string>

namespace testing_support {

// What a run of the game executable printed and how it ended.
struct GameRun {
    int exitCode = -1;
    std::string output;  // standard output and error together
    // The headless summary line, or empty.
    std::string Summary() const;
    // One field of the summary line ("hints" of "... hints=line ..."), or empty when missing.
    std::string Field(const std::string& key) const;
};

// The game executable, which sits beside the test binaries.
std::filesystem::path GameBinary();
// Quotes one argument for the shell.
std::string Quote(const std::string& arg);
// Runs the game with `args` (already quoted where needed) and waits for it.
GameRun RunGame(const std::string& args);
// Runs the game behind a command prefix ("env -u DISPLAY ", ending in a space).
GameRun RunGameWith(const std::string& prefix, const std::string& args);
// Runs the game under a virtual X server of the given size ("1280x720"), as RunGame does.
GameRun RunGameInWindow(const std::string& screen, const std::string& args);
// Why window runs cannot be tested here (the address sanitizer, no xvfb-run), or empty.
std::string WindowRunsUnavailable();
// How often `what` occurs in `text`.
int CountOccurrences(const std::string& text, const std::string& what);

}  // namespace testing_support

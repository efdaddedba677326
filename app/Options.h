#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

// Command-line options of the game executable.
struct Options {
    bool headless = false;
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    std::filesystem::path dataDir;
    std::filesystem::path contentDir;
    std::filesystem::path remoteConfigFile;  // the remote-configuration table to serve; empty: the content's
    std::filesystem::path screenshot;  // PNG of the last frame, window runs only
    bool screenGiven = false;
    std::filesystem::path inputFile;  // scripted input; empty for none
    std::filesystem::path serviceScript;  // scripts the outside services' stand-ins; empty for none
    std::filesystem::path serviceJournal;  // what the stand-ins were asked, written at the end; empty for none
    std::string adNetwork;  // Base, Admob or Max: the network given to every ad unit; empty: the content's
    uint64_t seed = 1;
    std::optional<int> memoryMb;  // the device's system memory; headless default 4096
    bool android = false;  // --platform android; desktop otherwise
    int screenWidth = 1920;
    int screenHeight = 1080;
    engine::LogLevel logLevel = engine::LogLevel::Info;
    std::string startScene = "SplashScene";
    bool help = false;
    bool bakeNavMesh = false;  // tooling: bake every surface's mesh file and exit
    bool check = false;        // with bakeNavMesh: only report stale or missing files
    bool offline = false;      // the device starts with no internet
    bool development = false;  // a development build for this run (the debug panel shows)
    std::optional<int64_t> clockStart;  // --clock: Unix seconds the wall clock starts at (local offset 0)
};

// Parses argv; on a bad option returns nullopt and sets `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* UsageText();

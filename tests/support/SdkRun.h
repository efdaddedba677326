#pragma once
// Shared pieces of the tests that run the game binary against the scripted outside services.
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace testing_support {

// A script, input or answer file of tests/sdk/data.
inline std::string SdkDataFile(const char* name) {
    return (std::filesystem::path(CAT_TESTS_DIR) / "sdk" / "data" / name).string();
}

// The JSON a run wrote (its service journal); throws when the file is missing or broken.
inline nlohmann::json ReadJsonFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

}  // namespace testing_support

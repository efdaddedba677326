#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// A decoded picture: 8-bit RGBA rows, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

// Decodes a PNG file; false with `error` set for a missing or broken file.
bool ReadPng(const std::filesystem::path& path, Picture& out, std::string& error);

}  // namespace engine

#pragma once
// Shared set-up of the fuzz targets: each target is one function over the bytes of one input,
// linked either to libFuzzer (the fuzz preset) or, under its own name, into the one replay program
// (every other preset).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "engine/core/Engine.h"

namespace fuzzing {

// A copy of the shipped content in a temporary folder, made once per process, so that inputs can
// be written into it as scene, template or asset files beside the real ones.
const std::filesystem::path& ContentCopy();
// A fresh, empty data folder for one input (the previous one is removed).
const std::filesystem::path& FreshDataFolder();
// Writes `bytes` to `path`, creating its folders.
void WriteFile(const std::filesystem::path& path, std::string_view bytes);
// Engine settings for one input: the content copy, a fresh data folder, headless frames.
engine::EngineSettings Settings();
// Silences the log once.
void Quiet();

}  // namespace fuzzing

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace testing_support {

// A fresh temporary folder, removed when the object goes away.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A fresh engine per test: temporary data folder, fixed frame time of 1/60 s, seed 1,
// a fixed wall clock, and a capture of every log line.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::Engine& eng() { return *engine_; }
    engine::DeviceState& input() { return engine_->input(); }
    engine::LogCapture& log() { return *log_; }
    const std::filesystem::path& dataDir() const { return data_->path(); }

    void Step(int frames = 1) { engine_->StepFrames(frames); }
    void StepSeconds(float s) { engine_->StepSeconds(s); }

    // Builds a scene document ({"objects": [...]}) into the active scene and runs its hooks.
    // Throws engine::ContentError on broken content.
    std::vector<engine::GameObject*> LoadSnippet(const std::string& json);
    // The same, returning the root named `name`.
    engine::GameObject* LoadOne(const std::string& json);

    // Overridable before SetUp for tests that need other settings.
    engine::EngineSettings settings_;
    // Override to write into the data folder before the engine starts (stored progress).
    virtual void PrepareData(const std::filesystem::path& dataFolder) {}

    // Unix seconds of the fixed wall clock: 2026-01-01 00:00:00 UTC.
    static constexpr int64_t kClockStart = 1767225600;

private:
    std::unique_ptr<TempFolder> data_;
    std::unique_ptr<engine::LogCapture> log_;
    std::unique_ptr<engine::Engine> engine_;
};

// An engine test whose content folder is a fresh temporary one (with empty scenes/ and
// resources/), filled by Prepare() before the engine starts.
class ContentFolderTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes files into the content folder; override to author what the engine must see at start.
    virtual void Prepare() {}
    const std::filesystem::path& contentDir() const { return content_->path(); }
    // Writes `text` to a path relative to the content folder, creating its folders.
    void WriteContent(const std::string& relativePath, const std::string& text);

private:
    std::unique_ptr<TempFolder> content_;
};

}  // namespace testing_support

/*
 * Sets up a fresh engine for each test, with its own temporary data folder and log capture, and
 * takes them down in reverse order. The content variant adds a content folder, which must be
 * filled before the base setup builds the engine.
 */
#include "support/EngineFixture.h"

#include <atomic>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/content/ContentLoader.h"
#include "engine/scene/SceneManager.h"

namespace testing_support {

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    // Process id, counter and random number together keep parallel test processes and several
    // folders in one process apart.
    path_ = std::filesystem::temp_directory_path() /
            ("cat-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The error code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::filesystem::remove_all(path_, ec);
}

void EngineTest::SetUp() {
    data_ = std::make_unique<TempFolder>();
    log_ = std::make_unique<engine::LogCapture>();
    engine::Log::SetPrintLevel(engine::LogLevel::Off);
    // A positive frame time set by a derived test is kept.
    if (settings_.fixedFrameTime <= 0.f) settings_.fixedFrameTime = 1.f / 60.f;
    settings_.dataFolder = data_->path();
    PrepareData(data_->path());
    engine_ = std::make_unique<engine::Engine>(settings_);
    engine_->clock().SetUtc(kClockStart);
}

void EngineTest::TearDown() {
    // The engine goes first, while its log capture and data folder still exist.
    engine_.reset();
    log_.reset();
    data_.reset();
}

std::vector<engine::GameObject*> EngineTest::LoadSnippet(const std::string& text) {
    auto doc = nlohmann::json::parse(text);
    auto roots = engine::ContentLoader::BuildDocument(doc, "snippet", engine_->sceneManager().templateScene());
    engine::ContentLoader::Activate(roots, engine::SceneManager::GetActiveScene());
    return roots;
}

engine::GameObject* EngineTest::LoadOne(const std::string& text) {
    auto roots = LoadSnippet(text);
    // Any further roots stay loaded but are not returned.
    return roots.empty() ? nullptr : roots.front();
}

void ContentFolderTest::SetUp() {
    content_ = std::make_unique<TempFolder>();
    std::filesystem::create_directories(content_->path() / "scenes");
    std::filesystem::create_directories(content_->path() / "resources");
    // Has to precede the base SetUp, which hands the settings to the engine.
    settings_.contentFolder = content_->path();
    Prepare();
    EngineTest::SetUp();
}

void ContentFolderTest::TearDown() {
    EngineTest::TearDown();
    content_.reset();
}

void ContentFolderTest::WriteContent(const std::string& relativePath, const std::string& text) {
    auto p = content_->path() / relativePath;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

}  // namespace testing_support

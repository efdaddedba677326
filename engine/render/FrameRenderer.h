#pragma once
#include <filesystem>
#include <memory>

namespace engine {

class Engine;

// Draws a frame into the current OpenGL 3.3 core context: the scene from the main camera
// (lit, textured, culled by the camera's mask), then the canvases by sort order. Pictures and
// glyphs are read the first time they are drawn, so nothing of this runs without a window.
class FrameRenderer {
public:
    struct Stats {
        int drawCalls = 0;  // of the last frame
        int sceneObjects = 0;
    };

    FrameRenderer();
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // Compiles the shaders and builds the primitives; false (logged) when the context cannot.
    bool Init(const std::filesystem::path& font = DefaultFont());
    void Draw(Engine& engine, int width, int height);
    const Stats& stats() const;

    static std::filesystem::path DefaultFont();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine

#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/FrameRenderer.h"

namespace engine {

class Engine;

// The desktop window: an SDL2 window with an OpenGL 3.3 core context. Its device events go to
// the engine's device state; a frame renderer draws the scene and the UI each frame.
class GameWindow {
public:
    GameWindow();
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // False (with a logged reason) when no window can be opened; callers then run headless.
    bool Open(Engine& engine, int width, int height, const std::string& title);
    // Reads pending events into the device state; false once the window was asked to close.
    bool PumpEvents();
    // While minimised nothing is shown, so callers need not draw.
    bool minimised() const;
    // Draws the current frame and shows it.
    void RenderAndPresent();
    // Writes the current frame as a PNG file (drawn again and read back, as only it is kept).
    bool SaveScreenshot(const std::filesystem::path& path);
    // Fixed-step runs need not wait for the display between frames.
    void SetSwapPacing(bool paced);
    const FrameRenderer::Stats& renderStats() const;

private:
    void UpdateScale();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Encodes 8-bit RGBA rows (top row first) as a PNG file with stored (uncompressed) blocks.
bool WritePng(const std::filesystem::path& path, int width, int height, const unsigned char* rgba);

}  // namespace engine

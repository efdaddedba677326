/*
 * Owns the SDL window and its OpenGL context, feeds window events to DeviceEvents and draws the
 * engine's frames. Open must come first; PumpEvents then brings input and size changes into the
 * engine, and RenderAndPresent draws at the size the engine holds. Screenshots take a separate
 * path: draw again, read the pixels, turn them over and write them with the small PNG encoder at
 * the end, which needs no compression library.
 */
#include "engine/window/GameWindow.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/window/DeviceEvents.h"

namespace engine {

struct GameWindow::Impl {
    Engine* engine = nullptr;
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    bool videoInit = false;
    FrameRenderer renderer;
    std::unique_ptr<DeviceEvents> devices;
};

GameWindow::GameWindow() : impl_(std::make_unique<Impl>()) {}

// Goes in reverse order of Open: the controllers close first, the context goes before its window,
// and video shuts down last. Each step is checked because Open may have stopped halfway.
GameWindow::~GameWindow() {
    Application::SetURLOpener({});
    impl_->devices.reset();
    if (impl_->gl) SDL_GL_DeleteContext(impl_->gl);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    if (impl_->videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GameWindow::Open(Engine& engine, int width, int height, const std::string& title) {
    impl_->engine = &engine;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Warning("No window: {}", SDL_GetError());
        return false;
    }
    impl_->videoInit = true;
    // Attributes apply to windows and contexts created afterwards, so they must be set before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    impl_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!impl_->window) {
        Log::Warning("No window: {}", SDL_GetError());
        return false;
    }
    impl_->gl = SDL_GL_CreateContext(impl_->window);
    if (!impl_->gl) {
        Log::Warning("No OpenGL 3.3 core context: {}", SDL_GetError());
        return false;
    }
    Log::Info("OpenGL {} ({})", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    // The renderer needs a current context, which SDL_GL_CreateContext has just made.
    if (!impl_->renderer.Init()) return false;
    SDL_GL_SetSwapInterval(1);
    impl_->devices = std::make_unique<DeviceEvents>(engine);
    // Comes after devices is created, because UpdateScale passes the scale to it.
    UpdateScale();
    impl_->devices->OpenControllers();
    Application::SetURLOpener([](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) != 0) Log::Warning("OpenURL: the desktop could not open the link: {}", SDL_GetError());
    });
    return true;
}

// The drawable size becomes the engine's screen, and its ratio to the window size becomes the
// pointer scale: 1600 pixels over 800 points gives 2. Zero sizes are skipped, which keeps the last
// values and avoids dividing by zero.
void GameWindow::UpdateScale() {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(impl_->window, &pw, &ph);
    SDL_GetWindowSize(impl_->window, &ww, &wh);
    if (pw > 0 && ph > 0) impl_->engine->SetScreen(pw, ph, impl_->engine->screenDpi());
    if (ww > 0 && wh > 0) impl_->devices->SetPixelScale(float(pw) / float(ww), float(ph) / float(wh));
}

bool GameWindow::PumpEvents() {
    if (!impl_->devices) return false;
    SDL_Event ev;
    bool open = true;
    while (SDL_PollEvent(&ev)) {
        // The scale is renewed before the event is handled, so pointer events later in the queue
        // use the new size.
        if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScale();
        // A close request does not end the loop; the events queued behind it are still handled.
        if (!impl_->devices->Handle(ev)) open = false;
    }
    return open;
}

bool GameWindow::minimised() const { return impl_->devices && impl_->devices->minimised(); }

void GameWindow::RenderAndPresent() {
    if (!impl_->window) return;
    int w = impl_->engine->screenWidth(), h = impl_->engine->screenHeight();
    impl_->renderer.Draw(*impl_->engine, w, h);
    SDL_GL_SwapWindow(impl_->window);
}

const FrameRenderer::Stats& GameWindow::renderStats() const { return impl_->renderer.stats(); }

void GameWindow::SetSwapPacing(bool paced) {
    // A refused interval is fine: the caller paces frames by the clock as well.
    if (impl_->window) SDL_GL_SetSwapInterval(paced ? 1 : 0);
}

bool GameWindow::SaveScreenshot(const std::filesystem::path& path) {
    if (!impl_->window) {
        Log::Error("No frame has been drawn; no screenshot written to {}", path.string());
        return false;
    }
    // The frame is drawn again into the back buffer and read there, so frames that are not
    // kept are never read back.
    int w = impl_->engine->screenWidth(), h = impl_->engine->screenHeight();
    impl_->renderer.Draw(*impl_->engine, w, h);
    std::vector<unsigned char> frame(size_t(w) * size_t(h) * 4);
    // Rows must come without padding, since the copy below steps by exactly w * 4 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
    std::vector<unsigned char> flipped(frame.size());
    // OpenGL gives the bottom row first and PNG wants the top one first. With h = 3, output row 0
    // comes from row 2.
    for (int y = 0; y < h; ++y)
        std::copy_n(&frame[size_t(h - 1 - y) * w * 4], size_t(w) * 4, &flipped[size_t(y) * w * 4]);
    return WritePng(path, w, h, flipped.data());
}

namespace {

// Runs the CRC-32 that PNG uses, without its final inversion, which Chunk applies. The table is
// built on the first call; entry 1 is nonzero once filled and so serves as the mark.
uint32_t Crc(const unsigned char* data, size_t n, uint32_t crc = 0xffffffffu) {
    static uint32_t table[256] = {};
    if (!table[1])
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    return crc;
}

void Be32(std::vector<unsigned char>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<unsigned char>(v >> s));
}

// The length counts the data alone, while the checksum covers the four type letters as well.
void Chunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
    Be32(out, static_cast<uint32_t>(data.size()));
    std::vector<unsigned char> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    Be32(out, Crc(body.data(), body.size()) ^ 0xffffffffu);
}

}  // namespace

// Expects rows from the top down, tightly packed at four bytes a pixel. False means bad arguments
// or a stream that failed to open or write.
bool WritePng(const std::filesystem::path& path, int width, int height, const unsigned char* rgba) {
    if (width <= 0 || height <= 0 || !rgba) return false;
    std::vector<unsigned char> raw;
    raw.reserve(size_t(height) * (size_t(width) * 4 + 1));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        raw.insert(raw.end(), rgba + size_t(y) * width * 4, rgba + size_t(y + 1) * width * 4);
    }
    std::vector<unsigned char> z = {0x78, 0x01};
    // The Adler-32 checksum that closes a zlib stream; it is taken over the raw bytes, filter
    // bytes included. A single 0 byte gives a = 1 and b = 1.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    // Stores the data uncompressed in blocks of at most 65535 bytes, the most a 16-bit length can
    // hold. A 100 by 200 image has 200 * 401 = 80200 raw bytes, giving blocks of 65535 and 14665;
    // the second is marked last. Each length is written low byte first and followed by its
    // complement.
    for (size_t pos = 0; pos < raw.size() || pos == 0;) {
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + n >= raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<unsigned char>(n & 0xff));
        z.push_back(static_cast<unsigned char>(n >> 8));
        z.push_back(static_cast<unsigned char>(~n & 0xff));
        z.push_back(static_cast<unsigned char>((~n >> 8) & 0xff));
        z.insert(z.end(), raw.begin() + long(pos), raw.begin() + long(pos + n));
        pos += n;
        if (last) break;
    }
    // The checksum is big-endian, unlike the block lengths before it.
    Be32(z, (b << 16) | a);

    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> ihdr;
    Be32(ihdr, static_cast<uint32_t>(width));
    Be32(ihdr, static_cast<uint32_t>(height));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA
    Chunk(out, "IHDR", ihdr);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    std::ofstream f(path, std::ios::binary);
    if (!f) {
        Log::Error("Cannot write screenshot {}", path.string());
        return false;
    }
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(f);
}

}  // namespace engine

#include "engine/window/GameWindow.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShineEffect.h"
#include "engine/window/KeyMap.h"

namespace engine {

struct GameWindow::Impl {
    Engine* engine = nullptr;
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    bool videoInit = false;
    std::vector<unsigned char> lastFrame;
    int frameW = 0, frameH = 0;
};

GameWindow::GameWindow() : impl_(std::make_unique<Impl>()) {}

GameWindow::~GameWindow() {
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
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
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
        Log::Warning("No OpenGL context: {}", SDL_GetError());
        return false;
    }
    SDL_GL_SetSwapInterval(1);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    engine.SetScreen(w, h, engine.screenDpi());
    return true;
}

bool GameWindow::PumpEvents() {
    Engine& e = *impl_->engine;
    DeviceState& dev = e.input();
    SDL_Event ev;
    bool open = true;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT: open = false; break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                KeyCode k = KeyFromSdl(ev.key.keysym.sym);
                if (k != KeyCode::None) dev.SetKey(k, ev.type == SDL_KEYDOWN);
                break;
            }
            case SDL_MOUSEMOTION: dev.SetPointerPosition({float(ev.motion.x), float(e.screenHeight() - ev.motion.y)}); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                int b = ev.button.button == SDL_BUTTON_LEFT ? 0 : ev.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
                dev.SetPointerPosition({float(ev.button.x), float(e.screenHeight() - ev.button.y)});
                dev.SetMouseButton(b, ev.type == SDL_MOUSEBUTTONDOWN);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
                dev.SetTouch(static_cast<int>(ev.tfinger.fingerId),
                             {ev.tfinger.x * e.screenWidth(), (1.f - ev.tfinger.y) * e.screenHeight()});
                break;
            case SDL_FINGERUP: dev.EndTouch(static_cast<int>(ev.tfinger.fingerId)); break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    int w = 0, h = 0;
                    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
                    e.SetScreen(w, h, e.screenDpi());
                } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    e.SetApplicationFocus(true);
                } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    e.SetApplicationFocus(false);
                }
                break;
            default: break;
        }
    }
    return open;
}

namespace {

struct Tri {
    Vector3 a, b, c;
};

// Unit primitives centred on the origin, as triangle lists.
std::vector<Tri> BuildSphere(float radius, float stretchY, int slices, int stacks) {
    std::vector<Tri> out;
    auto at = [&](int i, int j) {
        float th = Mathf::PI * j / stacks, ph = 2 * Mathf::PI * i / slices;
        return Vector3{radius * std::sin(th) * std::cos(ph), radius * std::cos(th) * stretchY, radius * std::sin(th) * std::sin(ph)};
    };
    for (int j = 0; j < stacks; ++j)
        for (int i = 0; i < slices; ++i) {
            out.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            out.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    return out;
}

std::vector<Tri> BuildCylinder(float radius, float half, int slices) {
    std::vector<Tri> out;
    for (int i = 0; i < slices; ++i) {
        float a0 = 2 * Mathf::PI * i / slices, a1 = 2 * Mathf::PI * (i + 1) / slices;
        Vector3 p0{radius * std::cos(a0), 0, radius * std::sin(a0)}, p1{radius * std::cos(a1), 0, radius * std::sin(a1)};
        Vector3 up{0, half, 0};
        out.push_back({p0 - up, p1 - up, p1 + up});
        out.push_back({p0 - up, p1 + up, p0 + up});
        out.push_back({up, p1 + up, p0 + up});
        out.push_back({-up, p0 - up, p1 - up});
    }
    return out;
}

std::vector<Tri> BuildBox(Vector3 h) {
    std::vector<Tri> out;
    Vector3 c[8];
    for (int i = 0; i < 8; ++i) c[i] = {i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
    const int f[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (auto& q : f) {
        out.push_back({c[q[0]], c[q[1]], c[q[2]]});
        out.push_back({c[q[0]], c[q[2]], c[q[3]]});
    }
    return out;
}

const std::vector<Tri>& Mesh(PrimitiveType p) {
    static const std::vector<Tri> cube = BuildBox({0.5f, 0.5f, 0.5f});
    static const std::vector<Tri> sphere = BuildSphere(0.5f, 1.f, 16, 10);
    static const std::vector<Tri> cylinder = BuildCylinder(0.5f, 1.f, 16);
    static const std::vector<Tri> capsule = [] {
        auto body = BuildCylinder(0.5f, 0.5f, 16);
        for (auto t : BuildSphere(0.5f, 1.f, 16, 10)) {
            for (Vector3* v : {&t.a, &t.b, &t.c}) v->y += v->y >= 0 ? 0.5f : -0.5f;
            body.push_back(t);
        }
        return body;
    }();
    static const std::vector<Tri> plane = BuildBox({5.f, 0.001f, 5.f});
    static const std::vector<Tri> quad = BuildBox({0.5f, 0.5f, 0.001f});
    switch (p) {
        case PrimitiveType::Sphere: return sphere;
        case PrimitiveType::Capsule: return capsule;
        case PrimitiveType::Cylinder: return cylinder;
        case PrimitiveType::Plane: return plane;
        case PrimitiveType::Quad: return quad;
        default: return cube;
    }
}

// The band of a shining image: a slanted strip of the effect's colour crossing the quad
// (corners bottom-left, top-left, top-right, bottom-right), clipped to its sides.
void DrawShineBand(const Vector3 q[4], const ShineEffect& shine, float alpha) {
    float half = std::clamp(shine.width, 0.01f, 1.f) * 0.5f;
    float centre = -half + shine.phase() * (1.f + 2.f * half);
    float slant = 0.15f;
    auto at = [&](float u, bool top) {
        u = std::clamp(u, 0.f, 1.f);
        Vector3 bottom = q[0] + (q[3] - q[0]) * u, upper = q[1] + (q[2] - q[1]) * u;
        return top ? upper : bottom;
    };
    float a0 = centre - half, a1 = centre + half;
    glColor4f(shine.color.r, shine.color.g, shine.color.b, shine.color.a * alpha);
    glBegin(GL_QUADS);
    Vector3 p[4] = {at(a0, false), at(a0 + slant, true), at(a1 + slant, true), at(a1, false)};
    for (auto& v : p) glVertex3f(v.x, v.y, 0.f);
    glEnd();
}

void DrawScene(Engine& e) {
    int w = e.screenWidth(), h = e.screenHeight();
    glViewport(0, 0, w, h);
    glClearColor(0.55f, 0.75f, 0.95f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);

    float aspect = h > 0 ? float(w) / float(h) : 1.f;
    Matrix4x4 proj = Matrix4x4::Perspective(60.f, aspect, 0.3f, 1000.f);
    Matrix4x4 view = Matrix4x4::LookAtView({0, 12, -18}, {0, 0, 0});
    if (Camera* cam = Camera::main()) {
        proj = Matrix4x4::Perspective(cam->fieldOfView(), aspect, cam->nearClipPlane(), cam->farClipPlane());
        view = Matrix4x4::View(cam->transform()->position(), cam->transform()->rotation());
    }
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(proj.m);
    glMatrixMode(GL_MODELVIEW);
    const Vector3 light = Vector3{0.4f, 1.f, -0.3f}.normalized();
    // The lowest quality level draws flat colours, without the light.
    const bool lit = QualitySettings::GetQualityLevel() > 0;
    for (Renderer* r : FindObjectsOfType<Renderer>()) {
        if (!r->isActiveAndEnabled()) continue;
        Transform* t = r->transform();
        Quaternion rot = t->rotation();
        Matrix4x4 mv = view * Matrix4x4::TRS(t->position(), rot, Vector3::Scale(t->lossyScale(), r->size));
        glLoadMatrixf(mv.m);
        const Color color = r->DrawColor();
        glBegin(GL_TRIANGLES);
        for (const Tri& tri : Mesh(r->primitive)) {
            Vector3 n = (rot * Vector3::Cross(tri.b - tri.a, tri.c - tri.a)).normalized();
            float shade = lit ? 0.4f + 0.6f * std::fabs(Vector3::Dot(n, light)) : 1.f;
            glColor4f(color.r * shade, color.g * shade, color.b * shade, color.a);
            glVertex3f(tri.a.x, tri.a.y, tri.a.z);
            glVertex3f(tri.b.x, tri.b.y, tri.b.z);
            glVertex3f(tri.c.x, tri.c.y, tri.c.z);
        }
        glEnd();
    }

    // Overlay canvases: their world space is screen pixels.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glMatrixMode(GL_PROJECTION);
    Matrix4x4 ortho = Matrix4x4::Ortho(0.f, float(w), 0.f, float(h), -1.f, 1.f);
    glLoadMatrixf(ortho.m);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    auto canvases = FindObjectsOfType<Canvas>();
    canvases.erase(std::remove_if(canvases.begin(), canvases.end(),
                                  [](Canvas* c) { return !c->isActiveAndEnabled() || !c->isRootCanvas(); }),
                   canvases.end());
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : canvases)
        for (Image* img : c->GetComponentsInChildren<Image>()) {
            if (!img->isActiveAndEnabled()) continue;
            auto* rt = dynamic_cast<RectTransform*>(img->transform());
            if (!rt) continue;
            Vector3 q[4];
            rt->GetWorldCorners(q);
            if (img->type != Image::Type::Simple && img->fillAmount() < 1.f) {
                float f = std::clamp(img->fillAmount(), 0.f, 1.f);
                q[2] = q[1] + (q[2] - q[1]) * f;
                q[3] = q[0] + (q[3] - q[0]) * f;
            }
            glColor4f(img->color.r, img->color.g, img->color.b, img->effectiveAlpha());
            glBegin(GL_QUADS);
            for (auto& p : q) glVertex3f(p.x, p.y, 0.f);
            glEnd();
            if (auto* shine = img->gameObject()->GetComponent<ShineEffect>(); shine && shine->isActiveAndEnabled() && shine->shine())
                DrawShineBand(q, *shine, img->effectiveAlpha());
        }
    glDisable(GL_BLEND);
}

}  // namespace

void GameWindow::RenderAndPresent() {
    if (!impl_->window) return;
    DrawScene(*impl_->engine);
    int w = impl_->engine->screenWidth(), h = impl_->engine->screenHeight();
    impl_->lastFrame.resize(size_t(w) * size_t(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, impl_->lastFrame.data());
    impl_->frameW = w;
    impl_->frameH = h;
    SDL_GL_SwapWindow(impl_->window);
}

bool GameWindow::SaveScreenshot(const std::filesystem::path& path) {
    int w = impl_->frameW, h = impl_->frameH;
    if (w <= 0 || h <= 0) {
        Log::Error("No frame has been drawn; no screenshot written to {}", path.string());
        return false;
    }
    std::vector<unsigned char> flipped(impl_->lastFrame.size());
    for (int y = 0; y < h; ++y)
        std::copy_n(&impl_->lastFrame[size_t(h - 1 - y) * w * 4], size_t(w) * 4, &flipped[size_t(y) * w * 4]);
    return WritePng(path, w, h, flipped.data());
}

namespace {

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

void Chunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
    Be32(out, static_cast<uint32_t>(data.size()));
    std::vector<unsigned char> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    Be32(out, Crc(body.data(), body.size()) ^ 0xffffffffu);
}

}  // namespace

bool WritePng(const std::filesystem::path& path, int width, int height, const unsigned char* rgba) {
    if (width <= 0 || height <= 0 || !rgba) return false;
    std::vector<unsigned char> raw;
    raw.reserve(size_t(height) * (size_t(width) * 4 + 1));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        raw.insert(raw.end(), rgba + size_t(y) * width * 4, rgba + size_t(y + 1) * width * 4);
    }
    std::vector<unsigned char> z = {0x78, 0x01};
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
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

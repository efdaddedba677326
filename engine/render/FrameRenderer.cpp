/*
 * Draws a frame with OpenGL in two passes: DrawScene for meshes, sprites, the player's shadow and
 * world-space extras, then DrawUi for overlay canvases and on-screen controls. Interface items,
 * labels, lines and particles share one path: they Push triangles into ui, which groups them into
 * batches by texture and clip, and Flush uploads and draws them. The inScene flag decides whether
 * these vertices stay in the world under sceneVP or become screen pixels. Init must succeed before
 * Draw. Textures for pictures and glyph pages are made on first use and kept.
 */
#include "engine/render/FrameRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/input/OnScreenButton.h"
#include "engine/input/OnScreenStick.h"
#include "engine/math/Matrix4x4.h"
#include "engine/physics/Physics.h"
#include "engine/render/FillGeometry.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/PngReader.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RichText.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShineEffect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIParticle.h"

namespace engine {

namespace {

constexpr Color kSky{0.55f, 0.75f, 0.95f, 1.f};
// Without a Light: light from above and a little behind, as the first window drew.
const Vector3 kDefaultToLight = Vector3{0.4f, 1.f, -0.3f}.normalized();
// Light 0.6 and ambient 0.4 add up to 1, so a surface squarely facing the light shows its own
// colour, and one turned away keeps 40 % of it.
constexpr float kDefaultLight = 0.6f;
constexpr float kDefaultAmbient = 0.4f;

// The attribute locations must match those set in Upload. Normals leave here unnormalised, as the
// fragment shader does that after interpolation. uTexST holds the texture scale in xy and the
// offset in zw.
const char* kSceneVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
uniform mat4 uMVP;
uniform mat4 uNormalMat;
uniform vec4 uTexST;
out vec3 vNormal;
out vec2 vUV;
void main() {
    gl_Position = uMVP * vec4(aPos, 1.0);
    vNormal = mat3(uNormalMat) * aNormal;
    vUV = aUV * uTexST.xy + uTexST.zw;
}
)";

// The max keeps faces turned from the light at the ambient level instead of darkening them
// further. Light does not touch alpha, so blending is the same in light and shade.
const char* kSceneFs = R"(#version 330 core
in vec3 vNormal;
in vec2 vUV;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uUnlit;
out vec4 oColor;
void main() {
    vec4 base = uColor * texture(uTex, vUV);
    if (uUnlit != 0) { oColor = base; return; }
    float d = max(dot(normalize(vNormal), uToLight), 0.0);
    oColor = vec4(base.rgb * (uAmbient + uLightColor * d), base.a);
}
)";

// uProj is the pixel projection for the overlay and the scene's view-projection for world labels,
// so one program serves both. The locations must match the UiVertex layout set in Init.
const char* kUiVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uProj;
out vec2 vUV;
out vec4 vColor;
void main() {
    gl_Position = uProj * vec4(aPos, 1.0);
    vUV = aUV;
    vColor = aColor;
}
)";

// Glyph pages read as white with coverage as alpha, so text takes its colour from the vertices;
// plain shapes bind the 1 by 1 white texture for the same effect.
const char* kUiFs = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 oColor;
void main() { oColor = vColor * texture(uTex, vUV); }
)";

GLuint Compile(GLenum kind, const char* src, const char* what) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error("Shader {} does not compile: {}", what, log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Both stages are compiled before either is checked, so errors in both are logged in one go.
// Returns 0 on failure, which makes Init return false.
GLuint Link(const char* vs, const char* fs, const char* what) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, what), f = Compile(GL_FRAGMENT_SHADER, fs, what);
    if (!v || !f) return 0;
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::Error("Shader {} does not link: {}", what, log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

struct Vertex {
    Vector3 pos, normal;
    Vector2 uv;
};

// Triangles wound so that (b - a) x (c - a) points along their normals.
struct MeshBuilder {
    std::vector<Vertex> v;
    // Corners may come in either order: b and c are swapped when the cross product points against
    // the summed normals. Back-face culling in DrawScene relies on this winding, and a triangle
    // wound the other way would vanish from its front.
    void Tri(Vertex a, Vertex b, Vertex c) {
        Vector3 n = a.normal + b.normal + c.normal;
        if (Vector3::Dot(Vector3::Cross(b.pos - a.pos, c.pos - a.pos), n) < 0) std::swap(b, c);
        v.insert(v.end(), {a, b, c});
    }
    // The corners must go round the outline, so that a to c is a diagonal.
    void Quad(Vertex a, Vertex b, Vertex c, Vertex d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
};

// h holds half extents. A face is the square n + u * s + w * t with s and t from -1 to 1, scaled
// by h. For the top face with h = 0.5, s = t = 1 gives (0.5, 0.5, -0.5) with texture coordinate
// (1, 1).
void AddBox(MeshBuilder& m, Vector3 h) {
    const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3& n : normals) {
        // Side faces run their first texture axis round the box and the second up it.
        Vector3 u = std::fabs(n.y) > 0.5f ? Vector3{1, 0, 0} : Vector3::Cross({0, 1, 0}, n);
        Vector3 w = Vector3::Cross(n, u);
        auto at = [&](float s, float t) {
            Vector3 p{(n.x + u.x * s + w.x * t) * h.x, (n.y + u.y * s + w.y * t) * h.y, (n.z + u.z * s + w.z * t) * h.z};
            return Vertex{p, n, {(s + 1) * 0.5f, (t + 1) * 0.5f}};
        };
        m.Quad(at(-1, -1), at(1, -1), at(1, 1), at(-1, 1));
    }
}

// i runs round the y axis and j from the top pole down to the bottom one. The shifts pull the two
// halves apart for a capsule: with r, shiftUp and shiftDown at 0.5 the poles lie at y = 1 and -1,
// while the normals stay those of a sphere.
void AddSphere(MeshBuilder& m, float r, float shiftUp, float shiftDown, int slices, int stacks) {
    auto at = [&](int i, int j) {
        float th = Mathf::PI * float(j) / float(stacks), ph = 2 * Mathf::PI * float(i) / float(slices);
        Vector3 n{std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
        Vector3 p = n * r;
        p.y += n.y >= 0 ? shiftUp : -shiftDown;
        return Vertex{p, n, {float(i) / float(slices), 1.f - float(j) / float(stacks)}};
    };
    for (int j = 0; j < stacks; ++j)
        for (int i = 0; i < slices; ++i) {
            // In the top row this half of the cell has two corners on the pole and so no area; the
            // other half has the same in the bottom row.
            if (j > 0) m.Tri(at(i, j), at(i + 1, j), at(i + 1, j + 1));
            if (j + 1 < stacks) m.Tri(at(i, j), at(i + 1, j + 1), at(i, j + 1));
            if (j == 0) m.Tri(at(i, j), at(i + 1, j + 1), at(i, j + 1));
            if (j + 1 == stacks) m.Tri(at(i, j), at(i + 1, j), at(i + 1, j + 1));
        }
}

// The side has radial normals, so light runs smoothly round the slices. Caps get vertices of their
// own with vertical normals, which keeps the rim sharp. A capsule leaves them out, as AddSphere
// closes its ends.
void AddCylinderSide(MeshBuilder& m, float r, float half, int slices, bool caps) {
    for (int i = 0; i < slices; ++i) {
        float a0 = 2 * Mathf::PI * float(i) / float(slices), a1 = 2 * Mathf::PI * float(i + 1) / float(slices);
        Vector3 n0{std::cos(a0), 0, std::sin(a0)}, n1{std::cos(a1), 0, std::sin(a1)};
        float u0 = float(i) / float(slices), u1 = float(i + 1) / float(slices);
        m.Quad({n0 * r + Vector3{0, -half, 0}, n0, {u0, 0}}, {n1 * r + Vector3{0, -half, 0}, n1, {u1, 0}},
               {n1 * r + Vector3{0, half, 0}, n1, {u1, 1}}, {n0 * r + Vector3{0, half, 0}, n0, {u0, 1}});
        if (!caps) continue;
        for (float y : {half, -half}) {
            Vector3 n{0, y > 0 ? 1.f : -1.f, 0};
            auto cap = [&](Vector3 d) { return Vertex{d * r + Vector3{0, y, 0}, n, {0.5f + d.x * 0.5f, 0.5f + d.z * 0.5f}}; };
            m.Tri({{0, y, 0}, n, {0.5f, 0.5f}}, cap(n0), cap(n1));
        }
    }
}

// Shapes lie about the origin and are sized by the model matrix: the sphere is 1 across, the
// capsule and cylinder are 1 across and 2 high. A kind without a case here becomes a box of side
// 1.
std::vector<Vertex> BuildPrimitive(PrimitiveType p) {
    MeshBuilder m;
    switch (p) {
        case PrimitiveType::Sphere: AddSphere(m, 0.5f, 0, 0, 24, 16); break;
        case PrimitiveType::Capsule:
            AddCylinderSide(m, 0.5f, 0.5f, 24, false);
            AddSphere(m, 0.5f, 0.5f, 0.5f, 24, 16);
            break;
        case PrimitiveType::Cylinder: AddCylinderSide(m, 0.5f, 1.f, 24, true); break;
        case PrimitiveType::Plane:  // 10 by 10, facing up
            m.Quad({{-5, 0, -5}, {0, 1, 0}, {0, 0}}, {{5, 0, -5}, {0, 1, 0}, {1, 0}}, {{5, 0, 5}, {0, 1, 0}, {1, 1}},
                   {{-5, 0, 5}, {0, 1, 0}, {0, 1}});
            break;
        case PrimitiveType::Quad:  // 1 by 1, facing -z (towards a camera looking along +z)
            m.Quad({{-0.5f, -0.5f, 0}, {0, 0, -1}, {0, 0}}, {{0.5f, -0.5f, 0}, {0, 0, -1}, {1, 0}},
                   {{0.5f, 0.5f, 0}, {0, 0, -1}, {1, 1}}, {{-0.5f, 0.5f, 0}, {0, 0, -1}, {0, 1}});
            break;
        default: AddBox(m, {0.5f, 0.5f, 0.5f}); break;
    }
    // Returning a member would copy it, so the move is spelled out.
    return std::move(m.v);
}

// A flat disc of radius 1 facing up, for blob shadows.
std::vector<Vertex> BuildDisc() {
    MeshBuilder m;
    const int n = 24;
    for (int i = 0; i < n; ++i) {
        float a0 = 2 * Mathf::PI * float(i) / n, a1 = 2 * Mathf::PI * float(i + 1) / n;
        Vector3 up{0, 1, 0};
        m.Tri({{0, 0, 0}, up, {0.5f, 0.5f}}, {{std::cos(a0), 0, std::sin(a0)}, up, {0, 0}},
              {{std::cos(a1), 0, std::sin(a1)}, up, {0, 0}});
    }
    return std::move(m.v);
}

struct GpuMesh {
    GLuint vao = 0, vbo = 0;
    GLsizei count = 0;
};

// The vertex array records the attribute layout and its buffer, so drawing needs just vao and
// count. The stride and offsets come from Vertex and follow changes to its layout, but not to its
// field types.
GpuMesh Upload(const std::vector<Vertex>& v) {
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(Vertex)), v.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glBindVertexArray(0);
    g.count = GLsizei(v.size());
    return g;
}

// Expects four bytes per pixel. Without mipmaps the minifying filter must not be a mipmap one, or
// GL treats the texture as incomplete; hence the choice by smooth. The new texture stays bound.
GLuint MakeTexture(int w, int h, const unsigned char* rgba, bool smooth) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Mipmaps keep repeated surfaces from shimmering in the distance.
    if (smooth) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return t;
}

// Overlay vertices are screen pixels (z 0); those of the scene's labels are world points.
struct UiVertex {
    Vector3 pos;
    Vector2 uv;
    Color color;
};

struct Clip {
    bool on = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Bounds count only when clipping is on, so two unclipped items can share a batch whatever
    // their bounds hold.
    bool operator==(const Clip& o) const {
        return on == o.on && (!on || (x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1));
    }
    // A clip that is off is not empty, though its bounds are 0: it means no limit, while one that
    // is on and has no area hides what it covers.
    bool empty() const { return on && (x1 <= x0 || y1 <= y0); }
};

// A run of vertices in ui drawn with one call; first and count are in vertices, not triangles.
struct UiBatch {
    GLuint tex;
    Clip clip;
    GLint first;
    GLsizei count;
};

}  // namespace

struct FrameRenderer::Impl {
    Stats stats;
    GLuint sceneProgram = 0, uiProgram = 0;
    GLint uMVP = -1, uNormalMat = -1, uTexST = -1, uColor = -1, uToLight = -1, uLightColor = -1, uAmbient = -1,
          uUnlit = -1, uProj = -1;
    GpuMesh meshes[6];
    GpuMesh disc;
    GLuint white = 0, discTex = 0;
    GLuint uiVao = 0, uiVbo = 0;
    std::unordered_map<uint64_t, GLuint> pictures;  // by asset instance id; 0: could not be read
    std::unordered_map<int, GLuint> glyphPages;  // by pixel size
    GlyphAtlas font;
    std::vector<UiVertex> ui;
    std::vector<UiBatch> batches;
    int width = 0, height = 0;
    // While the scene's labels are laid out: vertices stay in the world and clips are projected.
    bool inScene = false;
    Matrix4x4 sceneVP = Matrix4x4::identity();

    GLuint Picture(const Asset* a);
    void Push(GLuint tex, const Clip& clip, std::initializer_list<UiVertex> tri);
    void DrawScene(Engine& e, int w, int h);
    struct Eye {
        int mask;
        Vector3 position, forward, right, up;
        float zNear;
    };
    void DrawBlendedExtras(const Eye& eye);
    void DrawLine(const LineRenderer& line, const Eye& eye);
    void DrawParticles(const ParticleSystem& system, const Eye& eye);
    void DrawUi(Engine& e, int w, int h);
    void DrawTree(GameObject* go, Canvas* canvas, Clip clip);
    // A graphic's rectangle as placed (corner and edges) with its colour at its effective alpha;
    // false when it has no rectangle or nothing of it shows.
    struct UiRect {
        Vector3 o, ex, ey;
        Color c;
        // uv is both the place in the rectangle and the texture coordinate: (0, 0) gives o and (1,
        // 1) gives o + ex + ey. As the edges are vectors, turned rectangles work too.
        UiVertex At(Vector2 uv) const { return UiVertex{o + ex * uv.x + ey * uv.y, uv, c}; }
    };
    bool RectOf(Graphic& g, UiRect& out) const;
    void PushRect(GLuint tex, const Clip& clip, const UiRect& r);
    void DrawImage(Image& img, const Clip& clip);
    void DrawRawImage(RawImage& img, const Clip& clip);
    void DrawText(Text& t, const Clip& clip);
    void DrawWorldText(WorldText& t);
    void LayOutText(const std::string& text, Color base, bool rich, TextAnchor alignment, GlyphAtlas::Page& page,
                    float boxWidth, float boxHeight, bool wrap, Vector3 o, Vector3 ex, Vector3 ey, const Clip& clip);
    void DrawParticle(UIParticle& p, const Clip& clip);
    void DrawControl(OnScreenControl& c);
    void Flush();
    GLuint PageTexture(GlyphAtlas::Page& page);
    // A canvas point where it is drawn: screen pixels for the overlay, the world in the scene.
    Vector3 Place(Vector3 p) const { return inScene ? p : Vector3{p.x, p.y, 0.f}; }
    // Where a placed point lands on the screen, in pixels from the bottom left.
    Vector2 ToScreen(Vector3 p) const;
    Clip Intersect(Clip c, const RectTransform& rt) const;
    Clip MasksAbove(const Canvas& c) const;
};

FrameRenderer::FrameRenderer() : impl_(std::make_unique<Impl>()) {}

FrameRenderer::~FrameRenderer() {
    // The context may be gone already; GL objects go with it.
}

const FrameRenderer::Stats& FrameRenderer::stats() const { return impl_->stats; }

std::filesystem::path FrameRenderer::DefaultFont() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

// Needs a current GL context. The programs are built first, so a failure returns before meshes or
// textures are made.
bool FrameRenderer::Init(const std::filesystem::path& font) {
    Impl& m = *impl_;
    m.sceneProgram = Link(kSceneVs, kSceneFs, "scene");
    m.uiProgram = Link(kUiVs, kUiFs, "ui");
    if (!m.sceneProgram || !m.uiProgram) return false;
    m.uMVP = glGetUniformLocation(m.sceneProgram, "uMVP");
    m.uNormalMat = glGetUniformLocation(m.sceneProgram, "uNormalMat");
    m.uTexST = glGetUniformLocation(m.sceneProgram, "uTexST");
    m.uColor = glGetUniformLocation(m.sceneProgram, "uColor");
    m.uToLight = glGetUniformLocation(m.sceneProgram, "uToLight");
    m.uLightColor = glGetUniformLocation(m.sceneProgram, "uLightColor");
    m.uAmbient = glGetUniformLocation(m.sceneProgram, "uAmbient");
    m.uUnlit = glGetUniformLocation(m.sceneProgram, "uUnlit");
    m.uProj = glGetUniformLocation(m.uiProgram, "uProj");
    for (int p = 0; p < 6; ++p) m.meshes[p] = Upload(BuildPrimitive(PrimitiveType(p)));
    m.disc = Upload(BuildDisc());
    const unsigned char px[4] = {255, 255, 255, 255};
    m.white = MakeTexture(1, 1, px, false);
    // A soft-edged disc for on-screen controls and sparks.
    const int n = 64;
    // Colour stays white and the shape is in alpha alone, so vertex colours tint the disc.
    std::vector<unsigned char> disc(size_t(n) * n * 4, 255);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = (float(x) + 0.5f) / n * 2 - 1, dy = (float(y) + 0.5f) / n * 2 - 1;
            float d = std::sqrt(dx * dx + dy * dy);
            // The radius is 32 pixels, so (1 - d) * 32 is the distance to the rim in pixels: alpha
            // is 0 at the rim and full from one pixel inside. Half a pixel inside, it is 127.
            disc[(size_t(y) * n + size_t(x)) * 4 + 3] = static_cast<unsigned char>(255.f * Mathf::Clamp01((1.f - d) * n / 2));
        }
    m.discTex = MakeTexture(n, n, disc.data(), true);
    glGenVertexArrays(1, &m.uiVao);
    glGenBuffers(1, &m.uiVbo);
    glBindVertexArray(m.uiVao);
    // The attribute pointers below remember this buffer, so Flush can replace its contents without
    // setting them again.
    glBindBuffer(GL_ARRAY_BUFFER, m.uiVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);
    m.font.Open(font);
    return true;
}

// The size is stored before drawing because ToScreen needs it for world labels and masks. The
// scene goes first: it clears the buffers, and the overlay paints over it.
void FrameRenderer::Draw(Engine& engine, int width, int height) {
    Impl& m = *impl_;
    m.stats = {};
    m.width = width;
    m.height = height;
    m.DrawScene(engine, width, height);
    m.DrawUi(engine, width, height);
}

// Loads a PNG the first time an asset is asked for and keeps the texture by instance id. A failed
// load leaves 0 in the map, so it is warned about once and not tried again; callers then get the
// white texture, as they do for null.
GLuint FrameRenderer::Impl::Picture(const Asset* a) {
    if (!a) return white;
    auto [it, made] = pictures.try_emplace(a->GetInstanceID(), 0);
    if (made) {
        engine::Picture pic;
        std::string error;
        if (a->file().empty()) {
            Log::Warning("Picture '{}' has no file; drawn in its colour alone", a->path());
        } else if (!ReadPng(a->file(), pic, error)) {
            Log::Warning("Picture {} could not be read ({}); drawn in its colour alone", a->file().string(), error);
        } else {
            // Our rows are top first; texture coordinates start at the bottom.
            std::vector<unsigned char> flipped(pic.rgba.size());
            size_t row = size_t(pic.width) * 4;
            for (int y = 0; y < pic.height; ++y)
                std::copy_n(&pic.rgba[size_t(pic.height - 1 - y) * row], row, &flipped[size_t(y) * row]);
            it->second = MakeTexture(pic.width, pic.height, flipped.data(), true);
        }
    }
    return it->second ? it->second : white;
}

namespace {

// Canvases that are gathered and sorted on their own. Other nested canvases are drawn by DrawTree
// as part of the tree above them.
bool DrawnSeparately(const Canvas* c) { return c->isRootCanvas() || c->overrideSorting; }

// Tests the layer's bit: mask 5 (binary 101) lets layers 0 and 2 through. Layers outside 0 to 31
// have no bit and count as visible; testing for them first also avoids an invalid shift.
bool InMask(const GameObject* go, int mask) {
    int layer = go->layer();
    return layer < 0 || layer >= 32 || ((unsigned(mask) >> unsigned(layer)) & 1u);
}

}  // namespace

// The order matters: opaque items with depth writes, then the shadow, then blended items from far
// to near, then the extras. Blended things need what lies behind them in the picture already, and
// they write no depth so that they do not cut each other off.
void FrameRenderer::Impl::DrawScene(Engine& e, int w, int h) {
    glViewport(0, 0, w, h);
    // A scissor left on would limit the clear to its rectangle.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(kSky.r, kSky.g, kSky.b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);

    float aspect = h > 0 ? float(w) / float(h) : 1.f;
    Matrix4x4 proj = Matrix4x4::Perspective(60.f, aspect, 0.3f, 1000.f);
    Matrix4x4 view = Matrix4x4::LookAtView({0, 12, -18}, {0, 0, 0});
    // -1 has every bit set, so without a camera all layers are drawn, from a fixed point above the
    // origin and looking at it.
    int mask = -1;
    Vector3 eye{0, 12, -18};
    Quaternion eyeRotation = Quaternion::LookRotation(Vector3{0, 0, 0} - eye);
    float zNear = 0.3f;
    if (Camera* cam = Camera::main()) {
        proj = Matrix4x4::Perspective(cam->fieldOfView(), aspect, cam->nearClipPlane(), cam->farClipPlane());
        view = Matrix4x4::View(cam->transform()->position(), cam->transform()->rotation());
        mask = cam->cullingMask();
        eye = cam->transform()->position();
        eyeRotation = cam->transform()->rotation();
        zNear = cam->nearClipPlane();
    }
    Vector3 toLight = kDefaultToLight;
    Vector3 lightColor{kDefaultLight, kDefaultLight, kDefaultLight};
    Vector3 ambient{kDefaultAmbient, kDefaultAmbient, kDefaultAmbient};
    // The first enabled light found lights the whole scene. Its forward axis is negated because
    // the shader wants the direction towards the light.
    for (Light* l : FindObjectsOfType<Light>()) {
        if (!l->isActiveAndEnabled()) continue;
        toLight = (-l->transform()->forward()).normalized();
        lightColor = Vector3{l->color.r, l->color.g, l->color.b} * l->intensity;
        ambient = {l->ambient.r, l->ambient.g, l->ambient.b};
        break;
    }
    Matrix4x4 vp = proj * view;

    glUseProgram(sceneProgram);
    glUniform3f(uToLight, toLight.x, toLight.y, toLight.z);
    glUniform3f(uLightColor, lightColor.x, lightColor.y, lightColor.z);
    glUniform3f(uAmbient, ambient.x, ambient.y, ambient.z);
    // The lowest quality level draws flat colours, without the light.
    const int sceneUnlit = QualitySettings::GetQualityLevel() > 0 ? 0 : 1;
    // Sprites and the shadow set this to 1 and must put sceneUnlit back, as a uniform keeps its
    // value between draws.
    glUniform1i(uUnlit, sceneUnlit);
    glActiveTexture(GL_TEXTURE0);

    struct Item {
        Renderer* r;
        const Material* material;
        Matrix4x4 model;
        Color color;
        float depth;
        const Texture* sprite = nullptr;  // a sprite renderer's picture (or null: drawn in its colour)
        bool isSprite = false;
    };
    std::vector<Item> opaque, blended;
    // Mesh and skinned renderers alike, in their material's colour; sprites as blended pictures.
    for (Renderer* r : FindObjectsOfType<Renderer>()) {
        if (!r->isActiveAndEnabled()) continue;
        if (!InMask(r->gameObject(), mask)) continue;
        Transform* t = r->transform();
        if (auto* sr = dynamic_cast<SpriteRenderer*>(r)) {
            if (!sr->sprite) continue;
            const Vector2 px = sr->spriteSize();
            // The scale multiplies the object's, the sprite's and the renderer's size. Sprites
            // count as blended whatever their alpha, since the picture may have see-through parts.
            Item it{r, nullptr,
                    Matrix4x4::TRS(t->position(), t->rotation(), Vector3::Scale(t->lossyScale(), Vector3::Scale({px.x, px.y, 1.f}, r->size))),
                    sr->SpriteColor(), (t->position() - eye).sqrMagnitude(), sr->sprite->texture(), true};
            blended.push_back(it);
            continue;
        }
        // An alpha from 0.999 up counts as opaque and needs no sorting. The depth is a squared
        // distance, which orders items as well as the distance would.
        Item it{r, r->drawnMaterial(), Matrix4x4::TRS(t->position(), t->rotation(), Vector3::Scale(t->lossyScale(), r->size)), r->DrawColor(),
                (t->position() - eye).sqrMagnitude()};
        (it.color.a < 0.999f ? blended : opaque).push_back(it);
    }
    // Far ones first; items at equal distance keep the order they were found in.
    std::stable_sort(blended.begin(), blended.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
    auto draw = [&](const Item& it) {
        // Under an uneven scale such as (2, 1, 1) the model matrix would tilt normals off their
        // surface; the inverse transpose keeps them square to it. The shader uses the 3 by 3 part,
        // so translation drops out.
        const Matrix4x4 normal = it.model.inverse().transpose();
        const Matrix4x4 mvp = vp * it.model;
        glUniformMatrix4fv(uMVP, 1, GL_FALSE, mvp.m);
        glUniformMatrix4fv(uNormalMat, 1, GL_FALSE, normal.m);
        glUniform4f(uColor, it.color.r, it.color.g, it.color.b, it.color.a);
        // The material's main texture, scaled and offset, times its colour; a sprite its picture,
        // unlit and seen from both sides.
        if (it.isSprite) {
            glUniform4f(uTexST, 1, 1, 0, 0);
            glBindTexture(GL_TEXTURE_2D, it.sprite ? Picture(it.sprite) : white);
            glUniform1i(uUnlit, 1);
            glDisable(GL_CULL_FACE);
        } else if (const Material* m = it.material; m && m->mainTexture) {
            glUniform4f(uTexST, m->mainTextureScale.x, m->mainTextureScale.y, m->mainTextureOffset.x, m->mainTextureOffset.y);
            glBindTexture(GL_TEXTURE_2D, Picture(m->mainTexture.Get()));
        } else {
            glUniform4f(uTexST, 1, 1, 0, 0);
            glBindTexture(GL_TEXTURE_2D, white);
        }
        // A mirroring scale turns the triangles over.
        glFrontFace(it.model.determinant() < 0 ? GL_CCW : GL_CW);
        // The clamp keeps the index inside the six meshes; a value beyond either end takes the
        // nearest one.
        const GpuMesh& mesh = meshes[std::clamp(int(it.r->primitive), 0, 5)];
        glBindVertexArray(mesh.vao);
        glDrawArrays(GL_TRIANGLES, 0, mesh.count);
        ++stats.drawCalls;
        ++stats.sceneObjects;
        if (it.isSprite) {
            glUniform1i(uUnlit, sceneUnlit);
            glEnable(GL_CULL_FACE);
        }
    };
    for (const Item& it : opaque) draw(it);

    // The blob shadow under the player, where a ray down meets the ground.
    if (GameObject* player = GameObject::FindWithTag("Player"); player && player->activeInHierarchy()) {
        RaycastHit hit;
        // Starting half a unit up lets the ray meet the ground from above when the player's origin
        // lies on it.
        Vector3 from = player->transform()->position() + Vector3{0, 0.5f, 0};
        if (Physics::Raycast(from, Vector3::down(), hit, 50.f, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore)) {
            // Shrinks by 0.04 per unit down to 0.15, reached at a distance of 11.25. With the
            // origin on the ground the ray runs 0.5, so the radius is 0.6 - 0.02 = 0.58.
            float radius = std::max(0.15f, 0.6f - 0.04f * hit.distance);
            // The lift of 0.02 keeps the disc from competing with the ground for the same depth.
            Matrix4x4 model = Matrix4x4::TRS(hit.point + Vector3{0, 0.02f, 0}, Quaternion::identity(), {radius, 1, radius});
            Matrix4x4 mvp = vp * model, normal = Matrix4x4::identity();
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            glUniform1i(uUnlit, 1);
            glUniformMatrix4fv(uMVP, 1, GL_FALSE, mvp.m);
            glUniformMatrix4fv(uNormalMat, 1, GL_FALSE, normal.m);
            glUniform4f(uColor, 0, 0, 0, 0.35f);
            glBindTexture(GL_TEXTURE_2D, white);
            // The last item drawn may have left the other winding set, if its scale mirrored it.
            glFrontFace(GL_CW);
            glBindVertexArray(disc.vao);
            glDrawArrays(GL_TRIANGLES, 0, disc.count);
            ++stats.drawCalls;
            glUniform1i(uUnlit, sceneUnlit);
        }
    }

    if (!blended.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const Item& it : blended) draw(it);
    }
    // Must be set before the extras are laid out, as ToScreen projects labels and masks through
    // it.
    sceneVP = vp;
    DrawBlendedExtras({mask, eye, eyeRotation * Vector3::forward(), eyeRotation * Vector3::right(),
                       eyeRotation * Vector3::up(), zNear});
    // glClear obeys the depth mask, and the next frame clears before it sets the mask, so it must
    // be on again here.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Lines, particles, world texts and world-space canvases, after the scene's own objects: by
// sorting order, then far ones first; hidden behind nearer objects, writing no depth of their own.
void FrameRenderer::Impl::DrawBlendedExtras(const Eye& eye) {
    // One of the four pointers is set and tells what to draw. A canvas nested in another takes its
    // root's order and depth, so nested alone separates the two: the root has INT_MIN and comes
    // first.
    struct Extra {
        int order;
        float depth;
        int nested;
        Canvas* canvas = nullptr;
        WorldText* text = nullptr;
        LineRenderer* line = nullptr;
        ParticleSystem* particles = nullptr;
    };
    std::vector<Extra> extras;
    // Distance is measured along the view direction. An anchor behind the eye is dropped, as the
    // perspective divide would mirror it when ToScreen projects it.
    auto inFront = [&](Vector3 p) { return Vector3::Dot(p - eye.position, eye.forward) > eye.zNear; };
    auto depth = [&](Vector3 p) { return (p - eye.position).sqrMagnitude(); };
    for (Canvas* c : FindObjectsOfType<Canvas>()) {
        if (!c->isActiveAndEnabled() || !DrawnSeparately(c)) continue;
        Canvas* root = c->rootCanvas();
        if (!root || root->renderMode != Canvas::RenderMode::WorldSpace || !InMask(root->gameObject(), eye.mask)) continue;
        auto* rt = root->rectTransform();
        Vector3 at = rt ? rt->worldCenter() : root->transform()->position();
        if (!inFront(at)) continue;
        // Nested canvases that sort on their own follow their root by order.
        extras.push_back({root->sortingOrder, depth(at), c == root ? INT_MIN : c->effectiveSortingOrder(), c});
    }
    for (WorldText* t : FindObjectsOfType<WorldText>()) {
        // Written as !(size > 0) so that a NaN size is dropped too.
        if (!t->isActiveAndEnabled() || t->text().empty() || !(t->fontSize > 0.f) || !InMask(t->gameObject(), eye.mask))
            continue;
        Vector3 at = t->transform()->position();
        if (!inFront(at)) continue;
        extras.push_back({0, depth(at), 0, nullptr, t});
    }
    for (LineRenderer* l : FindObjectsOfType<LineRenderer>()) {
        if (!l->isActiveAndEnabled() || l->positionCount() < 2 || !InMask(l->gameObject(), eye.mask)) continue;
        // The mean of the points places the line in the sort. There is no inFront test, since a
        // line may have its middle behind the eye and still run into view.
        Vector3 mid = Vector3::zero();
        for (int i = 0; i < l->positionCount(); ++i) mid += l->GetWorldPosition(i);
        extras.push_back({l->sortingOrder, depth(mid / float(l->positionCount())), 0, nullptr, nullptr, l});
    }
    for (ParticleSystem* ps : FindObjectsOfType<ParticleSystem>()) {
        if (!ps->isActiveAndEnabled() || ps->particleCount() == 0 || !InMask(ps->gameObject(), eye.mask)) continue;
        Vector3 mid = Vector3::zero();
        for (const Particle& p : ps->particles()) mid += p.position;
        extras.push_back({0, depth(mid / float(ps->particleCount())), 0, nullptr, nullptr, nullptr, ps});
    }
    if (extras.empty()) return;
    // Higher orders land on top, and at equal order nearer ones do. Comparing depths exactly works
    // for canvases of one root, which got theirs from the same point.
    std::stable_sort(extras.begin(), extras.end(), [](const Extra& a, const Extra& b) {
        if (a.order != b.order) return a.order < b.order;
        return a.depth != b.depth ? a.depth > b.depth : a.nested < b.nested;
    });
    ui.clear();
    batches.clear();
    // While this is set, Place keeps world points and ToScreen projects them. It must be cleared
    // at the end, as DrawUi uses the same methods for pixels.
    inScene = true;
    for (const Extra& x : extras) {
        if (x.text) DrawWorldText(*x.text);
        else if (x.line) DrawLine(*x.line, eye);
        else if (x.particles) DrawParticles(*x.particles, eye);
        else DrawTree(x.canvas->gameObject(), x.canvas, MasksAbove(*x.canvas));
    }
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has factors of its own so that coverage adds up: 0.5 over 1 gives 0.5 + 1 * 0.5 = 1,
    // where the colour factors would leave 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glUseProgram(uiProgram);
    glUniformMatrix4fv(uProj, 1, GL_FALSE, sceneVP.m);
    Flush();
    glDisable(GL_SCISSOR_TEST);
    inScene = false;
}

// A strip through the points, turned towards the eye at each, its width and colour running
// along its length; the material's colour and main texture (along the strip) on top.
void FrameRenderer::Impl::DrawLine(const LineRenderer& line, const Eye& eye) {
    // The caller passes lines of two points or more, which n - 1 as a divisor below needs.
    // Texture, width and colour follow the share of the length covered, so uneven spacing does not
    // stretch them: points at 0, 1 and 4 get 0, 0.25 and 1.
    const int n = line.positionCount();
    std::vector<Vector3> p(static_cast<size_t>(n));
    std::vector<float> along(static_cast<size_t>(n), 0.f);
    for (int i = 0; i < n; ++i) {
        p[size_t(i)] = line.GetWorldPosition(i);
        if (i > 0) along[size_t(i)] = along[size_t(i) - 1] + (p[size_t(i)] - p[size_t(i) - 1]).magnitude();
    }
    const float length = along.back();
    const Material* m = line.drawnMaterial();
    Color tint = m && m->hasColor ? m->color : Color::white();
    GLuint tex = m && m->mainTexture ? Picture(m->mainTexture.Get()) : white;
    Vector2 st = m ? m->mainTextureScale : Vector2{1, 1}, off = m ? m->mainTextureOffset : Vector2{0, 0};
    auto edge = [&](int i, float side) {
        // Points that all coincide give no length to divide by, so the index sets the share
        // instead.
        float t = length > 0.f ? along[size_t(i)] / length : float(i) / float(n - 1);
        // The direction at a point runs from the neighbour before to the one after, which softens
        // bends; at the ends the point itself stands in for the missing neighbour.
        Vector3 dir = p[size_t(std::min(i + 1, n - 1))] - p[size_t(std::max(i - 1, 0))];
        Vector3 across = Vector3::Cross(dir, eye.position - p[size_t(i)]);
        // A strip running straight at the eye, or with no direction, has no usable cross product;
        // the eye's right axis takes its place.
        across = across.sqrMagnitude() > 1e-12f ? across.normalized() : eye.right;
        Color c = line.ColorAt(t) * tint;
        Vector2 uv{t * st.x + off.x, (side > 0 ? 1.f : 0.f) * st.y + off.y};
        return UiVertex{p[size_t(i)] + across * (side * line.WidthAt(t) * 0.5f), uv, c};
    };
    for (int i = 0; i + 1 < n; ++i) {
        UiVertex a0 = edge(i, -1), a1 = edge(i, 1), b0 = edge(i + 1, -1), b1 = edge(i + 1, 1);
        Push(tex, {}, {a0, a1, b1});
        Push(tex, {}, {a0, b1, b0});
    }
}

// Each live particle a soft disc of its size and colour, square to the eye; far ones first.
void FrameRenderer::Impl::DrawParticles(const ParticleSystem& system, const Eye& eye) {
    // Pointers are sorted, as the system is const and its particles must stay in place.
    std::vector<const Particle*> order;
    order.reserve(system.particles().size());
    for (const Particle& p : system.particles()) order.push_back(&p);
    std::stable_sort(order.begin(), order.end(), [&](const Particle* a, const Particle* b) {
        return (a->position - eye.position).sqrMagnitude() > (b->position - eye.position).sqrMagnitude();
    });
    for (const Particle* p : order) {
        Vector3 r = eye.right * (p->size * 0.5f), u = eye.up * (p->size * 0.5f);
        UiVertex v0{p->position - r - u, {0, 0}, p->color}, v1{p->position - r + u, {0, 1}, p->color},
            v2{p->position + r + u, {1, 1}, p->color}, v3{p->position + r - u, {1, 0}, p->color};
        Push(discTex, {}, {v0, v1, v2});
        Push(discTex, {}, {v0, v2, v3});
    }
}

// Extends the last batch when texture and clip match, otherwise opens a new one. Merging with just
// the last one preserves the painting order: textures A, B, A make three batches. Triangles under
// an empty clip are dropped.
void FrameRenderer::Impl::Push(GLuint tex, const Clip& clip, std::initializer_list<UiVertex> tri) {
    if (clip.empty()) return;
    if (batches.empty() || batches.back().tex != tex || !(batches.back().clip == clip))
        batches.push_back({tex, clip, GLint(ui.size()), 0});
    ui.insert(ui.end(), tri);
    batches.back().count += GLsizei(tri.size());
}

// Overlay points are pixels already. World points are projected to a range of -1 to 1 and then
// stretched to the window: at width 800 an x of 0 lands at 400.
Vector2 FrameRenderer::Impl::ToScreen(Vector3 p) const {
    if (!inScene) return {p.x, p.y};
    Vector3 ndc = sceneVP.MultiplyPoint(p);
    return {(ndc.x + 1.f) * 0.5f * float(width), (ndc.y + 1.f) * 0.5f * float(height)};
}

// A mask clips to the screen rectangle round its corners (in the scene: round where they land).
Clip FrameRenderer::Impl::Intersect(Clip c, const RectTransform& rt) const {
    Vector3 q[4];
    rt.GetWorldCorners(q);
    Vector2 s0 = ToScreen(q[0]);
    float x0 = s0.x, x1 = s0.x, y0 = s0.y, y1 = s0.y;
    for (auto& p : q) {
        Vector2 s = ToScreen(p);
        x0 = std::min(x0, s.x), x1 = std::max(x1, s.x);
        y0 = std::min(y0, s.y), y1 = std::max(y1, s.y);
    }
    // The first mask sets the bounds and later ones narrow them: 0..100 with 50..200 leaves
    // 50..100. Masks that do not overlap end with x1 <= x0 or y1 <= y0, which Clip::empty detects.
    if (!c.on) return {true, x0, y0, x1, y1};
    return {true, std::max(c.x0, x0), std::max(c.y0, y0), std::min(c.x1, x1), std::min(c.y1, y1)};
}

// A nested canvas keeps the masks above it.
Clip FrameRenderer::Impl::MasksAbove(const Canvas& c) const {
    Clip clip;
    // Starts at the parent, because DrawTree applies a mask on the canvas object itself.
    for (Transform* t = c.transform()->parent(); t; t = t->parent())
        if (auto* mask = t->gameObject()->GetComponent<RectMask2D>(); mask && mask->isActiveAndEnabled())
            if (auto* rt = dynamic_cast<RectTransform*>(t)) clip = Intersect(clip, *rt);
    return clip;
}

// Lays out the overlay canvases in rising sorting order, then the on-screen controls, so later
// ones cover earlier ones, and sends them in one Flush. The depth test is off meanwhile, or the
// scene's depths could hide the overlay.
void FrameRenderer::Impl::DrawUi(Engine& e, int w, int h) {
    ui.clear();
    batches.clear();
    std::vector<std::pair<Canvas*, Clip>> canvases;
    for (Canvas* c : FindObjectsOfType<Canvas>()) {
        if (!c->isActiveAndEnabled() || !DrawnSeparately(c)) continue;
        Canvas* root = c->rootCanvas();
        // World-space canvases belong to DrawBlendedExtras; one without a root is kept here.
        if (root && root->renderMode == Canvas::RenderMode::WorldSpace) continue;
        canvases.push_back({c, MasksAbove(*c)});
    }
    std::stable_sort(canvases.begin(), canvases.end(), [](const auto& a, const auto& b) {
        return a.first->effectiveSortingOrder() < b.first->effectiveSortingOrder();
    });
    for (auto& [c, clip] : canvases) DrawTree(c->gameObject(), c, clip);
    // A control with a Graphic on its object is left to that graphic; the discs are for bare ones.
    for (OnScreenControl* c : FindObjectsOfType<OnScreenControl>())
        if (c->isActiveAndEnabled() && !c->GetComponent<Graphic>()) DrawControl(*c);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // One unit is one pixel, from the bottom left. Overlay points have z = 0, inside the -1 to 1
    // range.
    Matrix4x4 ortho = Matrix4x4::Ortho(0.f, float(w), 0.f, float(h), -1.f, 1.f);
    glUseProgram(uiProgram);
    glUniformMatrix4fv(uProj, 1, GL_FALSE, ortho.m);
    Flush();
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

// Draws what Push gathered with the program, matrix and blending the caller has set. The lists are
// not emptied here; both callers clear them before gathering.
void FrameRenderer::Impl::Flush() {
    // Glyph pages changed by this frame's text go up before the draws.
    for (auto& [size, page] : font.pages()) {
        if (!page.dirty) continue;
        glBindTexture(GL_TEXTURE_2D, PageTexture(page));
        // Rows of one-byte pixels need not be a multiple of four bytes long, which GL assumes by
        // default.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, GlyphAtlas::kPageSize, GlyphAtlas::kPageSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                     page.pixels.data());
        page.dirty = false;
    }
    if (ui.empty()) return;
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(ui.size() * sizeof(UiVertex)), ui.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (const UiBatch& b : batches) {
        if (b.clip.on) {
            glEnable(GL_SCISSOR_TEST);
            // Rounds outwards so that pixels partly inside the clip stay: 10.3 to 20.2 becomes x =
            // 10 and width 21 - 10 = 11. The max keeps the size from going negative, which GL
            // rejects.
            int x0 = int(std::floor(b.clip.x0)), y0 = int(std::floor(b.clip.y0));
            glScissor(x0, y0, std::max(0, int(std::ceil(b.clip.x1)) - x0), std::max(0, int(std::ceil(b.clip.y1)) - y0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, b.tex);
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
        ++stats.drawCalls;
    }
    glBindVertexArray(0);
}

GLuint FrameRenderer::Impl::PageTexture(GlyphAtlas::Page& page) {
    // A size seen for the first time gets 0, meaning no texture yet; the reference lets
    // glGenTextures fill the map entry itself.
    GLuint& tex = glyphPages[page.pixelSize];
    if (!tex) {
        // Single-channel coverage read as white with that alpha.
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        // The new texture has no pixels, and this makes Flush send them before it draws.
        page.dirty = true;
    }
    return tex;
}

// Paints an object before its children, so children land on top. The clip is passed by value: a
// mask narrows it for its own object and those below, while siblings keep the wider one.
void FrameRenderer::Impl::DrawTree(GameObject* go, Canvas* canvas, Clip clip) {
    if (!go->activeInHierarchy()) return;
    // A canvas that sorts on its own is walked from the sorted list, and going on here would draw
    // it twice. The one this walk began with is let through.
    if (auto* c = go->GetComponent<Canvas>(); c && c != canvas && c->isActiveAndEnabled() && DrawnSeparately(c)) return;
    if (auto* mask = go->GetComponent<RectMask2D>(); mask && mask->isActiveAndEnabled())
        if (auto* rt = dynamic_cast<RectTransform*>(go->transform())) clip = Intersect(clip, *rt);
    for (auto& comp : go->components()) {
        auto* b = dynamic_cast<Behaviour*>(comp.get());
        if (!b || !b->isActiveAndEnabled()) continue;
        if (auto* img = dynamic_cast<Image*>(b)) DrawImage(*img, clip);
        else if (auto* raw = dynamic_cast<RawImage*>(b)) DrawRawImage(*raw, clip);
        else if (auto* txt = dynamic_cast<Text*>(b)) DrawText(*txt, clip);
        else if (auto* p = dynamic_cast<UIParticle*>(b)) DrawParticle(*p, clip);
    }
    Transform* t = go->transform();
    for (size_t i = 0; i < t->childCount(); ++i) DrawTree(t->GetChild(i)->gameObject(), canvas, clip);
}

// Corner 0 is the origin, corner 3 ends the horizontal edge and corner 1 the vertical one. The
// colour's own alpha is replaced by the effective alpha, and the result is false when that is 0 or
// less.
bool FrameRenderer::Impl::RectOf(Graphic& g, UiRect& out) const {
    auto* rt = g.rectTransform();
    if (!rt) return false;
    Vector3 q[4];
    rt->GetWorldCorners(q);
    out.o = Place(q[0]);
    out.ex = Place(q[3]) - out.o;
    out.ey = Place(q[1]) - out.o;
    out.c = g.color;
    out.c.a = g.effectiveAlpha();
    return out.c.a > 0.f;
}

void FrameRenderer::Impl::PushRect(GLuint tex, const Clip& clip, const UiRect& r) {
    Push(tex, clip, {r.At({0, 0}), r.At({0, 1}), r.At({1, 1})});
    Push(tex, clip, {r.At({0, 0}), r.At({1, 1}), r.At({1, 0})});
}

void FrameRenderer::Impl::DrawImage(Image& img, const Clip& clip) {
    UiRect r;
    if (!RectOf(img, r)) return;
    const Vector3 o = r.o, ex = r.ex, ey = r.ey;
    const Color c = r.c;
    GLuint tex = Picture(img.sprite());
    if (img.type == Image::Type::Filled) {
        // At uses a fill point as position and texture coordinate alike, so a partly filled
        // picture is cut off rather than squeezed. Filled images return before the shine below.
        auto tris = FillTriangles(img.fillMethod, img.fillOrigin, img.fillClockwise, img.fillAmount());
        for (size_t i = 0; i + 2 < tris.size(); i += 3) Push(tex, clip, {r.At(tris[i]), r.At(tris[i + 1]), r.At(tris[i + 2])});
        return;
    }
    PushRect(tex, clip, r);
    // A shining image gets a slanted band of the effect's colour sweeping across it.
    if (auto* shine = img.GetComponent<ShineEffect>(); shine && shine->isActiveAndEnabled() && shine->shine()) {
        float half = std::clamp(shine->width, 0.01f, 1.f) * 0.5f;
        // Along the bottom edge, phase 0 puts the band just left of the image and phase 1 just
        // right of it: with width 0.2, half is 0.1 and the centre runs from -0.1 to 1.1.
        float centre = -half + shine->phase() * (1.f + 2.f * half);
        const float slant = 0.15f;
        Color sc = shine->color;
        sc.a *= c.a;
        auto edge = [&](float u, float v) {
            // Clamping u cuts the band at the image's sides; a part wholly outside shrinks to no
            // area.
            return UiVertex{o + ex * std::clamp(u, 0.f, 1.f) + ey * v, {0, 0}, sc};
        };
        float a0 = centre - half, a1 = centre + half;
        UiVertex b0 = edge(a0, 0), t0 = edge(a0 + slant, 1), t1 = edge(a1 + slant, 1), b1 = edge(a1, 0);
        Push(white, clip, {b0, t0, t1});
        Push(white, clip, {b0, t1, b1});
    }
}

void FrameRenderer::Impl::DrawRawImage(RawImage& img, const Clip& clip) {
    UiRect r;
    if (!RectOf(img, r)) return;
    // A texture made in code has no picture to read: its colour alone.
    Texture* t = img.texture();
    PushRect(t && !t->file().empty() ? Picture(t) : white, clip, r);
}

namespace {

// Pixel sizes the scene's labels are rasterised at: the first at or above what they cover.
int LabelPixelSize(float pixels) {
    // A short list of sizes limits the number of glyph pages as labels come nearer or move away:
    // 13 pixels takes 16, and more than 96 takes 128. Up to that size glyphs are shrunk, not blown
    // up.
    for (int size : {8, 12, 16, 20, 24, 32, 40, 48, 64, 80, 96}) if (float(size) >= pixels) return size;
    return 128;
}

}  // namespace

// Measures the placed rectangle, picks a glyph page and gives LayOutText the box in layout units,
// with axes one such unit long. The layout is then the same on the overlay and in the world.
void FrameRenderer::Impl::DrawText(Text& t, const Clip& clip) {
    auto* rt = t.rectTransform();
    if (!rt || t.text().empty()) return;
    Vector3 q[4];
    rt->GetWorldCorners(q);
    Vector3 o = Place(q[0]), ex = Place(q[3]) - o, ey = Place(q[1]) - o;
    float width = ex.magnitude(), height = ey.magnitude();
    if (width <= 0.f || height <= 0.f) return;
    Color base = t.color;
    base.a = t.effectiveAlpha();
    if (base.a <= 0.f) return;
    float localWidth = rt->rect().width, localHeight = rt->rect().height;
    // A box 100 local units wide and drawn 200 pixels wide gives 2, so on the overlay a font size
    // of 20 is rasterised at 40.
    float perLocal = localWidth > 0 ? width / localWidth : 1.f;  // drawn units per local unit
    // Overlay glyphs are laid out in screen pixels. In the scene they are rasterised at about the
    // size they cover on the screen and laid out in that page's pixels, scaled into the world.
    float onScreen = perLocal;
    if (inScene) onScreen = localHeight > 0 ? (ToScreen(q[1]) - ToScreen(q[0])).magnitude() / localHeight : 0.f;
    int pixelSize = inScene ? LabelPixelSize(float(t.fontSize) * onScreen) : int(std::lround(float(t.fontSize) * perLocal));
    // With perLocal 0.01, font size 20 and a 24 pixel page, unit is 0.2 / 24, about 0.0083, so 24
    // page pixels span 0.2 world units.
    float unit = inScene ? perLocal * float(t.fontSize) / float(pixelSize) : 1.f;  // drawn units per layout unit
    if (unit <= 0.f) return;
    GlyphAtlas::Page& page = font.PageFor(pixelSize);
    LayOutText(t.text(), base, t.richText, t.alignment, page, width / unit, height / unit, true, o, ex * (unit / width),
               ey * (unit / height), clip);
}

void FrameRenderer::Impl::DrawWorldText(WorldText& t) {
    Transform* tr = t.transform();
    Vector3 at = tr->position(), right = tr->right(), up = tr->up();
    // Projects a step of one line height up from the origin to learn how many pixels a line
    // covers, which picks the page.
    float pixels = (ToScreen(at + up * t.fontSize) - ToScreen(at)).magnitude();
    GlyphAtlas::Page& page = font.PageFor(LabelPixelSize(pixels));
    if (page.lineHeight <= 0.f) return;
    // A line is fontSize high; the text sits round the object's origin by its alignment.
    float unit = t.fontSize / page.lineHeight;
    LayOutText(t.text(), t.color, true, t.alignment, page, 0.f, 0.f, false, at, right * unit, up * unit, {});
}

// First breaks the text into lines in layout units, with pen as the x position on the current
// line, then places the lines by the alignment and maps glyph quads through o, ex and ey. Word
// state carries over from one coloured run to the next, so a word in several colours still wraps
// whole.
void FrameRenderer::Impl::LayOutText(const std::string& text, Color base, bool rich, TextAnchor alignment,
                                     GlyphAtlas::Page& page, float width, float height, bool wrap, Vector3 o,
                                     Vector3 ex, Vector3 ey, const Clip& clip) {
    const GLuint pageTex = PageTexture(page);

    // Lay out: words wrap at the rectangle's width, lines break at '\n'.
    struct Placed {
        // Held until the lines are drawn, so a reference from font.Get must stay valid while more
        // glyphs are fetched.
        const GlyphAtlas::Glyph* g;
        float x;
        Color color;
    };
    struct Line {
        std::vector<Placed> glyphs;
        float width = 0;
    };
    std::vector<Line> lines(1);
    float pen = 0;
    // The index of the first glyph after the line's last space, with the pen position there in
    // wordPen; 0 means no space on this line yet.
    size_t wordStart = 0;
    float wordPen = 0;
    for (const TextRun& run : ParseRichText(text, base, rich)) {
        for (uint32_t cp : GlyphAtlas::Decode(run.text)) {
            Line& line = lines.back();
            if (cp == '\n') {
                line.width = pen;
                lines.emplace_back();
                pen = 0;
                wordStart = 0;
                continue;
            }
            if (cp == '\r') continue;
            const GlyphAtlas::Glyph& g = font.Get(page, cp);
            if (cp == ' ') {
                // Spaces skip the width test, so one may hang over the edge but does not open a
                // new line.
                line.glyphs.push_back({&g, pen, run.color});
                pen += g.advance;
                wordStart = line.glyphs.size();
                wordPen = pen;
                continue;
            }
            // The test for an empty line lets a glyph wider than the box stay where it is, instead
            // of leaving a blank line behind.
            if (wrap && pen + g.advance > width && !line.glyphs.empty()) {
                // Move the word begun on this line to the next one, unless it fills the line alone.
                Line next;
                // Take "ab cde" at width 50 and advance 10. At e the pen is 50 and wordPen 30, so
                // c and d move to x = 0 and 10 on the next line and the pen becomes 20. Without a
                // space the break comes right before the new glyph, and the pen returns to 0.
                float shift = wordStart > 0 ? wordPen : pen;
                size_t from = wordStart > 0 ? wordStart : line.glyphs.size();
                for (size_t i = from; i < line.glyphs.size(); ++i) next.glyphs.push_back({line.glyphs[i].g, line.glyphs[i].x - shift, line.glyphs[i].color});
                line.glyphs.resize(from);
                line.width = shift;
                pen -= shift;
                lines.push_back(std::move(next));
                wordStart = 0;
            }
            // Uses lines.back() and not `line`, which may dangle after the push_back above.
            lines.back().glyphs.push_back({&g, pen, run.color});
            pen += g.advance;
        }
    }
    lines.back().width = pen;

    // Relies on TextAnchor counting left to right, then top to bottom, in threes: 5 gives column 2
    // and row 1, the right middle.
    int align = int(alignment);
    int col = align % 3, row = align / 3;
    float total = page.lineHeight * float(lines.size());
    // y grows upwards from the bottom of the box. With height 100 and total 40 the text's top lies
    // at 100, 70 or 40 for the top, middle and bottom rows.
    float top = row == 0 ? height : row == 1 ? (height + total) * 0.5f : total;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        float x0 = col == 0 ? 0.f : col == 1 ? (width - line.width) * 0.5f : width - line.width;
        float baseline = top - page.ascender - page.lineHeight * float(i);
        for (const Placed& p : line.glyphs) {
            const GlyphAtlas::Glyph& g = *p.g;
            if (g.width == 0 || g.height == 0) continue;
            float gx0 = x0 + p.x + float(g.left), gx1 = gx0 + float(g.width);
            // top counts up from the baseline and height down from there: baseline 50, top 12 and
            // height 15 span 47 to 62.
            float gy1 = baseline + float(g.top), gy0 = gy1 - float(g.height);
            auto at = [&](float x, float y, float u, float v) { return UiVertex{o + ex * x + ey * y, {u, v}, p.color}; };
            if (g.valid) {
                // v runs against y, as the page's rows start at the top: v0 goes with the glyph's
                // upper edge.
                Push(pageTex, clip, {at(gx0, gy0, g.u0, g.v1), at(gx0, gy1, g.u0, g.v0), at(gx1, gy1, g.u1, g.v0)});
                Push(pageTex, clip, {at(gx0, gy0, g.u0, g.v1), at(gx1, gy1, g.u1, g.v0), at(gx1, gy0, g.u1, g.v1)});
            } else {
                // A box outline for a glyph we cannot draw.
                float th = std::max(1.f, float(page.pixelSize) / 14.f);
                auto bar = [&](float a0, float b0, float a1, float b1) {
                    Push(white, clip, {at(a0, b0, 0, 0), at(a0, b1, 0, 0), at(a1, b1, 0, 0)});
                    Push(white, clip, {at(a0, b0, 0, 0), at(a1, b1, 0, 0), at(a1, b0, 0, 0)});
                };
                bar(gx0, gy0, gx1, gy0 + th);
                bar(gx0, gy1 - th, gx1, gy1);
                bar(gx0, gy0, gx0 + th, gy1);
                bar(gx1 - th, gy0, gx1, gy1);
            }
        }
    }
}

// Draws a ring of 12 sparks that widens, shrinks its sparks and fades, all worked out from the
// playing time; nothing is stored between frames.
void FrameRenderer::Impl::DrawParticle(UIParticle& p, const Clip& clip) {
    if (!p.isPlaying()) return;
    auto* rt = dynamic_cast<RectTransform*>(p.transform());
    if (!rt) return;
    Vector3 centre = Place(rt->worldCenter());
    // Overlay sparks spread in screen pixels; in the scene, in the canvas's own units.
    Vector3 ax{1, 0, 0}, ay{0, 1, 0};
    if (inScene) {
        // Subtracting the transformed origin removes the translation and leaves the canvas's scale
        // and turn.
        ax = rt->TransformPoint({1, 0, 0}) - rt->TransformPoint({0, 0, 0});
        ay = rt->TransformPoint({0, 1, 0}) - rt->TransformPoint({0, 0, 0});
    }
    // Starts over after each duration: time 2.5 with duration 2 gives 0.5 / 2 = 0.25. Without a
    // duration it stays at 0, which avoids dividing by zero.
    float life = p.duration > 0 ? std::fmod(p.time(), p.duration) / p.duration : 0.f;
    float reach = std::max(rt->rect().width, rt->rect().height) * 0.5f * life;
    // A texture makes each spark that picture; without one they are warm dots.
    const GLuint tex = p.texture ? Picture(p.texture.Get()) : discTex;
    Color c = p.texture ? Color{1.f, 1.f, 1.f, 1.f} : Color{1.f, 0.95f, 0.6f, 1.f};
    c.a = (1.f - life) * CanvasGroup::EffectiveAlpha(p.gameObject());
    const float spark = p.texture ? 28.f : 10.f;
    const int sparks = 12;
    for (int i = 0; i < sparks; ++i) {
        float a = 2 * Mathf::PI * float(i) / sparks;
        Vector3 at = centre + ax * (std::cos(a) * reach) + ay * (std::sin(a) * reach);
        float s = spark * (1.f - 0.5f * life);
        UiVertex v0{at - ax * s - ay * s, {0, 0}, c}, v1{at - ax * s + ay * s, {0, 1}, c}, v2{at + ax * s + ay * s, {1, 1}, c},
            v3{at + ax * s - ay * s, {1, 0}, c};
        Push(tex, clip, {v0, v1, v2});
        Push(tex, clip, {v0, v2, v3});
    }
}

// The area's centre and size are taken as screen pixels without going through Place, and the
// default clip means that masks do not cut the discs.
void FrameRenderer::Impl::DrawControl(OnScreenControl& c) {
    auto disc = [&](Vector2 centre, float radius, Color col) {
        auto corner = [&](float dx, float dy, Vector2 uv) { return UiVertex{{centre.x + dx, centre.y + dy, 0.f}, uv, col}; };
        UiVertex v0 = corner(-radius, -radius, {0, 0}), v1 = corner(-radius, radius, {0, 1}),
                 v2 = corner(radius, radius, {1, 1}), v3 = corner(radius, -radius, {1, 0});
        Push(discTex, {}, {v0, v1, v2});
        Push(discTex, {}, {v0, v2, v3});
    };
    const Vector2 centre = c.areaCenter(), size = c.areaSize();
    float radius = std::min(size.x, size.y) * 0.5f;
    // A stick is a faint base with a knob 0.45 times its radius, moved by the stick's offset.
    // Other controls are one disc, more solid while pressed.
    if (auto* stick = dynamic_cast<OnScreenStick*>(&c)) {
        disc(centre, radius, {1, 1, 1, 0.25f});
        disc(centre + stick->knobOffset(), radius * 0.45f, {1, 1, 1, 0.7f});
    } else {
        disc(centre, radius, {1, 1, 1, c.pressed() ? 0.7f : 0.4f});
    }
}

}  // namespace engine

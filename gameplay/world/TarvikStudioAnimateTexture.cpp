/*
 * Animates material textures by moving their offset, by swapping frames, or both. Start resolves
 * each entry to a material slot, a property ID and a starting offset; Update then passes the
 * usable entries to Animate, which keeps the running offset, frame and time in the entry itself.
 * Start has to run first, because mats is filled there.
 */
#include "gameplay/world/TarvikStudioAnimateTexture.h"

#include <cmath>

#include "engine/content/Resources.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Renderer.h"
#include "gameplay/world/TarvikStudio.h"

ENGINE_REGISTER_TYPE(TarvikStudioAnimateTexture, engine::Behaviour, "TarvikStudioAnimateTexture");

namespace {
// The search resumes behind the inserted text, so a replacement is not itself replaced. `from`
// must not be empty, or the loop would not end.
void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}
}  // namespace

void TarvikStudioAnimateTexture::AnimatedTexture::VisitFields(engine::FieldVisitor& v) {
    v.Field("matIndex", matIndex);
    v.Field("texture", texture);
    v.Field("speed", speed);
    v.Field("pingPong", pingPong);
    v.Field("frequency", frequency);
    v.Field("FPS", FPS);
    v.Field("frames", frames);
}

std::string TarvikStudioAnimateTexture::GetTextureName(TarvikStudioTexture texture) {
    // MainTexture becomes "_MainTex" and NormalMap "_NormalTex"; LightmapTex keeps its lower-case
    // "map" and becomes "_LightmapTex".
    std::string name = engine::EnumName(texture);
    ReplaceAll(name, "Texture", "Tex");
    ReplaceAll(name, "Map", "Tex");
    return "_" + name;
}

void TarvikStudioAnimateTexture::Start() {
    if (texturesToAnimate.empty()) return;
    engine::Renderer* renderer = gameObject()->GetComponent<engine::Renderer>();
    mats = renderer ? renderer->materials() : std::vector<engine::Material*>{};
    for (AnimatedTexture& entry : texturesToAnimate) {
        if (entry.matIndex < 0 || entry.matIndex >= static_cast<int>(mats.size())) {
            // -1 marks the entry as unusable, and Update skips it.
            entry.textureID = -1;
            engine::Log::Error("TarvikStudio: Invalid material index " + std::to_string(entry.matIndex));
            continue;
        }
        engine::Material* m = mats[static_cast<size_t>(entry.matIndex)];
        // The ID is left alone here; Update's own null check on the slot is what skips this entry.
        if (!m) {
            engine::Log::Error("TarvikStudio: Null material at index " + std::to_string(entry.matIndex));
            continue;
        }
        // A substring search, so the URP variant, whose name begins with the same text, matches as
        // well.
        entry.isTriplanar = m->shader.find(TarvikStudio::TRIPLANAR_SHADER) != std::string::npos;
        entry.textureID = engine::Material::PropertyToID(GetTextureName(entry.texture));
        // Scrolling continues from the offset already set on the material instead of jumping to
        // zero.
        entry.currentUV = m->GetTextureOffset(entry.textureID);
    }
}

void TarvikStudioAnimateTexture::Animate(AnimatedTexture& e, engine::Material& m, float dt, float time) {
    if (e.speed.x != 0.f || e.speed.y != 0.f) {
        engine::Vector2 s = e.speed;
        // The sine scales the speed, not the offset, so the texture slows, stops and turns back
        // smoothly.
        if (e.pingPong) s = s * std::sin(time * e.frequency);
        const float wrap = e.isTriplanar ? static_cast<float>(TarvikStudio::TRIPLANAR_UV_SCALE) : 1.f;
        // Wrapping keeps the offset small over a long run: with wrap 1, 0.95 + 0.1 becomes 0.05.
        // Triplanar entries wrap at 32 instead. fmod keeps the sign, so a negative scroll stays
        // between -wrap and 0.
        e.currentUV.x = std::fmod(e.currentUV.x + s.x * dt, wrap);
        e.currentUV.y = std::fmod(e.currentUV.y + s.y * dt, wrap);
        m.SetTextureOffset(e.textureID, e.currentUV);
    }
    if (!e.frames.empty() && e.FPS > 0) {
        const float frameLength = 1.f / static_cast<float>(e.FPS);
        e.currentFrameTime += dt;
        // Whole frames that have passed, so a slow update skips some. At 10 FPS a dt of 0.25 s
        // gives n = 2 and leaves 0.05 s for the next call; with 4 frames, frame 3 goes to (3 + 2)
        // % 4 = 1.
        const int n = static_cast<int>(e.currentFrameTime / frameLength);
        if (n > 0) {
            e.currentFrame = (e.currentFrame + n) % static_cast<int>(e.frames.size());
            e.currentFrameTime = std::fmod(e.currentFrameTime, frameLength);
            m.SetTexture(e.textureID, e.frames[static_cast<size_t>(e.currentFrame)].Get());
        }
    }
}

void TarvikStudioAnimateTexture::Update() {
    const float dt = engine::Time::deltaTime(), t = engine::Time::time();
    for (AnimatedTexture& entry : texturesToAnimate) {
        if (entry.textureID == -1 || entry.matIndex < 0 || entry.matIndex >= static_cast<int>(mats.size())) continue;
        if (engine::Material* m = mats[static_cast<size_t>(entry.matIndex)]) Animate(entry, *m, dt, t);
    }
}

void TarvikStudioAnimateTexture::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("texturesToAnimate", texturesToAnimate);
}

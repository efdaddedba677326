#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"

namespace engine {
class Material;
class Texture;
}  // namespace engine

// The texture properties the in-house shaders animate.
ENGINE_ENUM(TarvikStudioTexture, int, MainTexture = 0, SpecularMap, EmissiveMap, DetailMap, LightmapTex, MatCapTexture,
            NormalMap, Layer1Texture, Layer2Texture, Layer3Texture, TransparencyMaskText, HeightColorsTex,
            ShadowOverlayTex, TopTex, NormalTopTex)

// Scrolls and flip-books textures of its renderer's material slots every frame.
class TarvikStudioAnimateTexture : public engine::Behaviour {
public:
    using TarvikStudioTexture = ::TarvikStudioTexture;

    struct AnimatedTexture {
        int matIndex = 0;
        TarvikStudioTexture texture = TarvikStudioTexture::MainTexture;
        engine::Vector2 speed;
        bool pingPong = false;
        float frequency = 1.f;
        int FPS = 0;
        std::vector<engine::Ref<engine::Texture>> frames;
        bool isTriplanar = false;
        int textureID = 0;
        engine::Vector2 currentUV;
        int currentFrame = 0;
        float currentFrameTime = 0.f;

        void VisitFields(engine::FieldVisitor& v);
    };

    std::vector<AnimatedTexture> texturesToAnimate;

    // "_" and the member's name with "Texture", then "Map", shortened to "Tex".
    static std::string GetTextureName(TarvikStudioTexture texture);
    // One frame of an entry on its material: the scroll, then the flip-book.
    static void Animate(AnimatedTexture& entry, engine::Material& material, float dt, float time);

    void Start() override;
    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    std::vector<engine::Material*> mats;
};

#pragma once

// Level-of-detail switches for the four in-house shaders.
class TarvikStudio {
public:
    static constexpr const char* NAME = "TarvikStudio";
    static constexpr const char* STANDARD_SHADER = "TarvikStudio/Standard";
    static constexpr const char* STANDARD_URP_SHADER = "TarvikStudio/Standard URP";
    static constexpr const char* TRIPLANAR_SHADER = "TarvikStudio/Triplanar";
    static constexpr const char* TRIPLANAR_URP_SHADER = "TarvikStudio/Triplanar URP";
    static constexpr int NORMAL_LOD = 200;
    static constexpr int FALLBACK_LOD = 100;
    static constexpr int TRIPLANAR_UV_SCALE = 32;

    // Caps each of the four shaders that exists at `lod`.
    static void SetShaderLOD(int lod);
    static void SetNormalShader() { SetShaderLOD(NORMAL_LOD); }
    static void SetFallbackShader() { SetShaderLOD(FALLBACK_LOD); }
    // True when the standard shader is capped between 1 and 199; false (with a warning) without it.
    static bool IsFallbackShader();
};

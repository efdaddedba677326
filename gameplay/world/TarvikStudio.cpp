/*
 * Sets the level-of-detail cap on the in-house shaders and tells whether the fallback cap is in
 * force.
 */
#include "gameplay/world/TarvikStudio.h"

#include "engine/core/Log.h"
#include "engine/render/Shader.h"

void TarvikStudio::SetShaderLOD(int lod) {
    for (const char* name : {STANDARD_SHADER, STANDARD_URP_SHADER, TRIPLANAR_SHADER, TRIPLANAR_URP_SHADER})
        if (engine::Shader* s = engine::Shader::Find(name)) s->maximumLOD = lod;
}

bool TarvikStudio::IsFallbackShader() {
    engine::Shader* s = engine::Shader::Find(STANDARD_SHADER);
    // The URP variant is asked only when the standard shader is not found. A cap of 100 counts as
    // fallback, 200 does not.
    if (!s) s = engine::Shader::Find(STANDARD_URP_SHADER);
    if (!s) {
        engine::Log::Warning("TarvikStudio: Cannot find TarvikStudio/Standard");
        return false;
    }
    return s->maximumLOD >= 1 && s->maximumLOD <= 199;
}

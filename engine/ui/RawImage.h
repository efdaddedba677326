#pragma once
#include "engine/content/Resources.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A whole texture stretched over a rectangle (no sprite, no slicing).
class RawImage : public Graphic {
public:
    Texture* texture() const { return texture_.Get(); }
    void SetTexture(Texture* t) { texture_ = t; }

    void VisitFields(FieldVisitor& v) override;

private:
    Ref<Texture> texture_;
};

}  // namespace engine

#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

// A text placed in the world at its object's pose (labels over scene objects). Pure data here:
// the window draws it in the scene, facing wherever its transform faces.
class WorldText : public Behaviour {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string t) { text_ = std::move(t); }
    Color color = Color::white();
    float fontSize = 1.f;  // height of a line in world units
    TextAnchor alignment = TextAnchor::MiddleCenter;

    void VisitFields(FieldVisitor& v) override;

private:
    std::string text_;
};

}  // namespace engine

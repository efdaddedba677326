#pragma once
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

// A text label (plain or with colour tags).
class Text : public Graphic {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string t);
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    // Counts text changes (layouts that fit their text watch it).
    uint64_t textVersion() const { return version_; }

    void VisitFields(FieldVisitor& v) override;

private:
    std::string text_;
    uint64_t version_ = 0;
};

}  // namespace engine

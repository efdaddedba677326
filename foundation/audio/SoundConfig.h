#pragma once
#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "foundation/audio/Sound.h"

// The sound table.
class SoundConfig : public engine::DataAsset {
public:
    std::vector<Sound> sounds;
    std::string soundDirectory;  // where the author keeps the clips; unused at run time

    void VisitFields(engine::FieldVisitor& v) override;
};

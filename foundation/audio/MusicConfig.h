/*
 * Declares the asset listing the music rows; among repeated types the last wins.
 */
#pragma once
#include <vector>

#include "engine/content/Resources.h"
#include "foundation/audio/Music.h"

// The music table.
class MusicConfig : public engine::DataAsset {
public:
    std::vector<Music> sounds;

    void VisitFields(engine::FieldVisitor& v) override;
};

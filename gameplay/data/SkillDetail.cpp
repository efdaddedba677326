/*
 * Stores and loads one skill's charges in the preferences under a key built from its enum name, so
 * renaming a member would orphan its stored count.
 */
#include "gameplay/data/SkillDetail.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"

std::string SkillDetail::Key() const { return fmt::format("SkillAmount_{0}", engine::EnumName(skillType)); }

void SkillDetail::Save() const {
    engine::Prefs::SetInt(Key(), amount);
    if (!engine::Prefs::Save()) engine::Log::Warning("SkillDetail: the charges under \"{}\" are kept in memory only", Key());
}

void SkillDetail::Load() { amount = engine::Prefs::GetInt(Key(), 0); }

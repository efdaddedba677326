/*
 * Holds the skill table and its charge counts. LoadAllSkills fills the counts from storage, and
 * AddSkillAmount changes one and saves it through SkillDetail. The two draws go by position in the
 * table and do not look at the charges.
 */
#include "gameplay/data/SkillData.h"

#include <stdexcept>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(SkillData, engine::DataAsset, "SkillData");

void SkillData::LoadAllSkills() {
    for (auto& d : skillDetails) d.Load();
}

void SkillData::HackFullSkill() {
    // Adds rather than sets: a count of 0 becomes 99, one of -2 becomes 97.
    for (int i = 0; i < SkillCount(); ++i)
        if (skillDetails[static_cast<size_t>(i)].amount <= 0) AddSkillAmount(99, i);
}

void SkillData::AddSkillAmount(int amount, int index) {
    SkillDetail* d = GetSkillDetail(index);
    if (!d) {
        engine::Log::Error("SkillData '{}': no skill at index {} (the table has {})", name(), index, SkillCount());
        return;
    }
    d->amount += amount;
    d->Save();
}

void SkillData::AddSkillAmount(SkillType skillType, int amount) {
    const int v = static_cast<int>(skillType);
    // This checks the enum, not the table: 5 passes here but still logs an error when the table
    // has five entries.
    if (v < 0 || v > 5) throw std::out_of_range("skillType");
    AddSkillAmount(amount, v);
}

SkillDetail* SkillData::GetSkillDetail(int index) {
    if (index < 0 || index >= SkillCount()) return nullptr;
    return &skillDetails[static_cast<size_t>(index)];
}

int SkillData::GetCurrentSkillAmount(int index) const {
    if (index < 0 || index >= SkillCount()) return 0;
    return skillDetails[static_cast<size_t>(index)].amount;
}

SkillDetail* SkillData::GetRandomUnownedSkill() {
    if (skillDetails.empty()) return nullptr;
    // Relies on Range leaving out its upper bound: with 6 entries the index runs from 0 to 5.
    return &skillDetails[static_cast<size_t>(engine::Random::Range(0, SkillCount()))];
}

SkillDetail* SkillData::GetRandomUnownedSkillExcept(const SkillDetail* exceptSkillDetail) {
    unownedSkills.clear();
    // Entries are compared by address, not by id, so a copy of a detail excludes nothing.
    for (auto& d : skillDetails)
        if (&d != exceptSkillDetail) unownedSkills.push_back(&d);
    if (unownedSkills.empty()) return nullptr;
    return unownedSkills[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(unownedSkills.size())))];
}

void SkillData::VisitFields(engine::FieldVisitor& v) {
    engine::DataAsset::VisitFields(v);
    v.Field("skillDetails", skillDetails);
}

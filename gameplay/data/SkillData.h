#pragma once
#include <vector>

#include "engine/content/Resources.h"
#include "gameplay/data/SkillDetail.h"

// The cat's skills with their charges; every change of a charge count is stored at once.
class SkillData : public engine::DataAsset {
public:
    std::vector<SkillDetail> skillDetails;     // in SkillType order
    std::vector<SkillDetail*> unownedSkills;  // scratch list of the draw among the other skills

    void LoadAllSkills();
    // Every skill with no charges gets 99 more.
    void HackFullSkill();
    // Adds `amount` (negative spends) to the detail at `index` and saves it. An index past the
    // table logs an error and changes nothing.
    void AddSkillAmount(int amount, int index);
    // Throws std::out_of_range naming "skillType" for a value outside the six skills.
    void AddSkillAmount(SkillType skillType, int amount);

    // Null for an index past the table.
    SkillDetail* GetSkillDetail(int index);
    // 0 for an index past the table.
    int GetCurrentSkillAmount(int index) const;
    int SkillCount() const { return static_cast<int>(skillDetails.size()); }

    // A uniformly drawn detail, whatever its charges; null when there is none.
    SkillDetail* GetRandomUnownedSkill();
    // A uniformly drawn detail other than `exceptSkillDetail`; null when there is none.
    SkillDetail* GetRandomUnownedSkillExcept(const SkillDetail* exceptSkillDetail);

    void VisitFields(engine::FieldVisitor& v) override;
};

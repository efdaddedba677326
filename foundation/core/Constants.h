/*
 * Gathers the text and numbers by which code refers to tags, layers, animator parameters, skills,
 * worlds and scenes. Everything is a compile-time constant, so the class needs no instance.
 */
#pragma once

namespace CatUtilities {

// Tags, layer names, animator parameters, skill indices, world ids and scene names.
class Constants {
public:
    static constexpr const char* TAG_PLAYER = "Player";
    static constexpr const char* TAG_ATTACKABLE = "Attackable";
    static constexpr const char* LAYER_CIMBABLE = "Climbable";

    // Animator parameters are matched as text: a misspelt value still compiles but no longer finds
    // its parameter.
    static constexpr const char* ANIM_IDLE = "idle";
    static constexpr const char* ANIM_RUN = "run";
    static constexpr const char* ANIM_WALK = "walk";
    static constexpr const char* ANIM_ATTACK = "attack";
    static constexpr const char* ANIM_JUMP = "jump";
    static constexpr const char* ANIM_FALLING = "falling";
    static constexpr const char* ANIM_USE_SKILL = "skill";
    static constexpr const char* ANIM_SIT = "sit";
    static constexpr const char* ANIM_DIE = "die";
    static constexpr const char* ANIM_LEVEL_UP = "levelUp";
    static constexpr const char* ANIM_INT_SkillIndex = "skillIndex";

    static constexpr int Halloween_WorldID = 1;
    static constexpr int NormalWorldID = 0;

    static constexpr const char* CURRENT_LEVEL = "CurrentLevel";

    // Equal to the values of SkillType.
    static constexpr int Grenade_Attack = 0;
    // The skill numbers run from 0 to 5 and have to change together with SkillType.
    static constexpr int BlackHole_Attack = 1;
    static constexpr int Laze_Attack = 2;
    static constexpr int Fire_Attack = 3;
    static constexpr int Tornado_Attack = 4;
    static constexpr int Bug_Attack = 5;

    static constexpr const char* BaseScene = "BaseScene";
    static constexpr const char* Env_Halloween = "Env_Halloween";
    // The space is part of the name. GameUtilities::SetLayer logs an error and changes nothing
    // when a layer name is unknown.
    static constexpr const char* Layer_CameraIgnore = "Camera Ignore";
    // Same text as TAG_PLAYER, but tags and layers are separate sets.
    static constexpr const char* Layer_Player = "Player";
};

}  // namespace CatUtilities

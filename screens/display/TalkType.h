#pragma once
#include "engine/core/Enum.h"

// The speaker of a chat line on the display; Null shows no bubble.
ENGINE_ENUM(TalkType, int, Null = 0, Owner = 1, Dog = 2, Cow = 3, Chef = 4, DogPolice = 5, Clown = 6)

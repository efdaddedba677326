/*
 * Registers HorizontalLayoutGroup by name, with HorizontalOrVerticalLayoutGroup as its base type.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup, "HorizontalLayoutGroup");

}  // namespace engine

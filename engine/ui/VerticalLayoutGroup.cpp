/*
 * Registers VerticalLayoutGroup with the type registry, naming HorizontalOrVerticalLayoutGroup as
 * its base.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup, "VerticalLayoutGroup");

}  // namespace engine

/*
 * Derives local time by adding the UTC offset: 1000 s at +3600 gives 4600.
 */
#include "sdk/SdkDictionaries.h"

#include "engine/core/Engine.h"

namespace QUAV {

LocalDateTime LocalDateTime::Now() {
    const engine::Clock& clock = engine::Engine::Current().clock();
    return LocalDateTime{clock.UtcUnixSecondsPrecise() + clock.utcOffsetSeconds()};
}

}  // namespace QUAV

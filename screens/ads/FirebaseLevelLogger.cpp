/*
 * Passes a level's start or end to the bridge and then logs the same numbers, keeping no state
 * between calls.
 */
#include "screens/ads/FirebaseLevelLogger.h"

#include "engine/core/Log.h"
#include "sdk/remote/FireBaseBridge.h"

void FirebaseLevelLogger::LogLevelStart(int level, int worldID) {
    QUAV::FireBaseBridge::Instant()->LogLevelStart(level, worldID);
    engine::Log::Info("Levellllll Start: {0}, WorldID: {1}", level, worldID);
}

void FirebaseLevelLogger::LogLevelEnd(int level, int worldID) {
    // The level state stands between level and world, so the argument order differs from the start
    // call.
    QUAV::FireBaseBridge::Instant()->LogLevelEnd(level, QUAV::LevelState::win, worldID);
    engine::Log::Info("Levellllll End: {0}, WorldID: {1}", level, worldID);
}

#pragma once

// Level starts and ends to the analytics bridge, each with a log line. Every end is a win.
class FirebaseLevelLogger {
public:
    static void LogLevelStart(int level, int worldID);
    static void LogLevelEnd(int level, int worldID);
};

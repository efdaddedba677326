/*
 * Turns the argument list into an Options value, or into one error text that main prints above the
 * usage text. ParseOptions walks the list from left to right; an option that takes a value pulls
 * in the next argument, converts it with a small parser from the unnamed namespace and checks its
 * range before storing it. The first bad argument ends the walk and the half-filled Options is
 * dropped, so a caller never sees a partial result. Paths are stored as given: nothing here
 * touches the disk.
 */
#include "app/Options.h"

#include "engine/core/Clock.h"

#include <charconv>
#include <cstdio>

namespace {

// Succeeds when the whole text is one number that fits T. from_chars takes no leading space or
// plus sign, and an unsigned T refuses a minus. The end check rejects leftovers: "12x" parses as
// 12 but stops before the x, so the result is false, although out already holds 12.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// std::stod throws on text without a number and on values out of range, and the catch turns both
// into false. It also accepts "nan" and "inf", so callers have to check the range themselves.
bool ParseDouble(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size();
    } catch (const std::exception&) {
        return false;
    }
}

// "YYYY-MM-DDTHH:MM:SS" as Unix seconds of a clock whose local offset is 0.
bool ParseClock(const std::string& s, int64_t& out) {
    int y, mo, d, h, mi, se;
    // Catches leftover text. "2026-1-01T00:00:00x" has the required 19 characters, but the x fills
    // tail, sscanf returns 7 instead of 6 and the text is refused.
    char tail;
    if (s.size() != 19 || std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &se, &tail) != 6) return false;
    engine::DateTime date;
    // The lower bounds matter because %2d also reads a sign: "-1" in the hour's place arrives as
    // -1. A seconds value of 60 is refused, so leap seconds cannot be given.
    if (!engine::DateTime::ParseDate(s.substr(0, 10), date) || h > 23 || mi > 59 || se > 59 || h < 0 || mi < 0 || se < 0)
        return false;
    // Whole days become seconds first, then the time of day is added: one day after the epoch at
    // 00:01:10 gives 86400 + 60 + 10 = 86470.
    out = date.DaysSinceEpoch() * 86400 + h * 3600 + mi * 60 + se;
    return true;
}

// A headless run lasts at most a day of simulated time.
constexpr double kMaxSeconds = 24 * 60 * 60;
// A day at 60 frames a second, 5,184,000 frames, which matches the fixed frame of 1/60 s that main
// steps.
constexpr int64_t kMaxFrames = 24 * 60 * 60 * 60;

}  // namespace

// main prints this to stdout for --help and to stderr after a bad option. The text is written by
// hand and ParseOptions does not consult it, so a new option or a changed limit has to be entered
// in both places.
const char* UsageText() {
    return "usage: game [options]\n"
           "  --headless          run without a window (also when there is no display)\n"
           "  --frames N          run N fixed frames (in a window too; at most a day of frames)\n"
           "  --seconds S         run S simulated seconds of fixed frames (at most a day)\n"
           "  --data-dir DIR      folder for saved progress (default: the user's data folder)\n"
           "  --content DIR       content folder (default: the source tree's content/)\n"
           "  --remote-config FILE  remote-configuration table to serve instead of content/remote_config.json\n"
           "  --service-script FILE  JSON script of the outside services' stand-ins, one section each:\n"
           "                      {\"admob\": {\"delivery\": D, \"latencyMs\": N, \"adapters\": [{\"name\": S,\n"
           "                       \"ready\": B, \"description\": S}]}, \"max\": {\"delivery\": D, \"initialized\": B}}\n"
           "                      D: inline, next-frame, after-ms (with latencyMs), worker or never\n"
           "                      also \"consent\": {\"status\": S, \"formAvailable\": B, \"choice\": accept|deny, ...} and\n"
           "                      \"update\": {\"availability\": S, \"flexibleAllowed\": B, ...} (the README lists every key)\n"
           "  --service-journal FILE  at the end of the run write what the outside services' stand-ins were\n"
           "                      asked: one JSON object, one section each (\"analytics\", \"attribution\", ...)\n"
           "  --ad-network NAME   give every ad unit the network Base, Admob or Max (in memory only)\n"
           "  --seed N            random seed (default 1)\n"
           "  --memory-mb N       the device's system memory in MB (headless default 4096)\n"
           "  --platform NAME     the platform the game runs as: android or desktop (default desktop)\n"
           "  --screen WxH        screen size in pixels (headless default 1920x1080)\n"
           "  --screenshot PATH   save the last frame of a window run as PNG\n"
           "  --scene NAME        start scene (default SplashScene)\n"
           "  --input FILE        scripted input: a JSON file of timed device events\n"
           "  --log-level LEVEL   info, warning, error or off\n"
           "  --offline           the device starts with no internet (a scripted \"network\" event changes it)\n"
           "  --development       run as a development build: the debug panel shows\n"
           "  --clock YYYY-MM-DDTHH:MM:SS  where the wall clock starts (local offset 0); default 2026-01-01T00:00:00\n"
           "  --bake-navmesh      bake the navigation mesh file of every surface in the content and exit\n"
           "  --check             with --bake-navmesh: write nothing; exit 1 naming each mesh file that is\n"
           "                      stale or missing, else 0\n"
           "  --help              this text\n";
}

// Expects the arguments without the program name, as main passes them. When an option is repeated
// the later value wins. --help does not stop the walk, so a bad option after it is still an error.
// The error text is written only when something fails.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value, so the loop's own ++i then steps past it. The next argument is
        // taken whatever it looks like: in "--scene --headless" the scene is named "--headless"
        // and the run is not made headless by it.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--bake-navmesh") {
            o.bakeNavMesh = true;
        } else if (a == "--check") {
            o.check = true;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--development") {
            o.development = true;
        } else if (a == "--clock") {
            int64_t start = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseClock(v, start)) {
                error = "--clock needs YYYY-MM-DDTHH:MM:SS, not '" + v + "'";
                return std::nullopt;
            }
            // Kept optional so that a start of 0, the epoch itself, differs from no --clock at
            // all.
            o.clockStart = start;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--frames") {
            int64_t n;
            if (!value(v)) return std::nullopt;
            // n has no initial value, so the parse must stay first in the condition: the range
            // tests read n only after it succeeded.
            if (!ParseNumber(v, n) || n < 0 || n > kMaxFrames) {
                error = "--frames needs a whole number of frames from 0 to " + std::to_string(kMaxFrames) + ", not '" + v + "'";
                return std::nullopt;
            }
            // Zero is a real request, a run without frames, unlike an unset value. If --seconds is
            // given too, main goes by the frame count.
            o.frames = n;
        } else if (a == "--seconds") {
            double s;
            if (!value(v)) return std::nullopt;
            // Written as !(s >= 0) rather than s < 0 because every comparison with NaN is false:
            // "nan" is refused here, and "inf" fails the upper limit.
            if (!ParseDouble(v, s) || !(s >= 0) || s > kMaxSeconds) {
                error = "--seconds needs a number of seconds from 0 to " + std::to_string(static_cast<int>(kMaxSeconds)) +
                        ", not '" + v + "'";
                return std::nullopt;
            }
            o.seconds = s;
        } else if (a == "--data-dir") {
            if (!value(v)) return std::nullopt;
            // An empty folder would mean the player's real one; asking for that takes no option.
            if (v.empty()) {
                error = "--data-dir needs a folder, not an empty text";
                return std::nullopt;
            }
            o.dataDir = v;
        } else if (a == "--content") {
            if (!value(v)) return std::nullopt;
            o.contentDir = v;
        } else if (a == "--remote-config") {
            if (!value(v)) return std::nullopt;
            o.remoteConfigFile = v;
        } else if (a == "--service-script") {
            if (!value(v)) return std::nullopt;
            o.serviceScript = v;
        } else if (a == "--service-journal") {
            if (!value(v)) return std::nullopt;
            // main reads an empty path as "no journal", so an empty value would otherwise drop the
            // request without a word.
            if (v.empty()) {
                error = "--service-journal needs a file, not an empty text";
                return std::nullopt;
            }
            o.serviceJournal = v;
        } else if (a == "--ad-network") {
            if (!value(v)) return std::nullopt;
            // main looks the name up as an enum member and returns quietly if that fails, so this
            // list has to agree with the enum's names, including their case.
            if (v != "Base" && v != "Admob" && v != "Max") {
                error = "--ad-network is Base, Admob or Max, not '" + v + "'";
                return std::nullopt;
            }
            o.adNetwork = v;
        } else if (a == "--input") {
            if (!value(v)) return std::nullopt;
            o.inputFile = v;
        } else if (a == "--scene") {
            if (!value(v)) return std::nullopt;
            o.startScene = v;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            // Parses straight into the unsigned 64-bit field, so "-1" is refused rather than
            // wrapped to a huge seed.
            if (!ParseNumber(v, o.seed)) {
                error = "--seed needs a whole number, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--memory-mb") {
            int mb = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, mb) || mb <= 0) {
                error = "--memory-mb needs a positive whole number of megabytes, not '" + v + "'";
                return std::nullopt;
            }
            // Stays unset without the option, which lets main apply its default to headless runs
            // and leave the device's own figure alone in a window.
            o.memoryMb = mb;
        } else if (a == "--platform") {
            if (!value(v)) return std::nullopt;
            if (v != "android" && v != "desktop") {
                error = "--platform is android or desktop, not '" + v + "'";
                return std::nullopt;
            }
            o.android = v == "android";
        } else if (a == "--screen") {
            if (!value(v)) return std::nullopt;
            auto x = v.find('x');
            int w = 0, h = 0;
            // The missing x is tested first because npos + 1 would wrap to 0. "1280x720" splits at
            // index 4 into 1280 and 720; "1280x720x2" fails, as "720x2" is not wholly a number.
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) || w <= 0 ||
                h <= 0) {
                error = "--screen needs WIDTHxHEIGHT, not '" + v + "'";
                return std::nullopt;
            }
            o.screenWidth = w;
            o.screenHeight = h;
            // Tells main that the size was asked for; without it a window opens at 1280 by 720
            // instead of the defaults in Options.
            o.screenGiven = true;
        } else if (a == "--screenshot") {
            if (!value(v)) return std::nullopt;
            o.screenshot = v;
        } else if (a == "--log-level") {
            if (!value(v)) return std::nullopt;
            if (!engine::Log::ParseLevel(v, o.logLevel)) {
                error = "--log-level is info, warning, error or off, not '" + v + "'";
                return std::nullopt;
            }
        } else {
            // Also reached by bare words, since there are no positional arguments.
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    // Tested after the loop so that the two options may come in either order.
    if (o.check && !o.bakeNavMesh) {
        error = "--check goes with --bake-navmesh";
        return std::nullopt;
    }
    return o;
}

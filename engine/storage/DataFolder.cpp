/*
 * Picks and creates the default save folder, trying XDG_DATA_HOME, then the home folder, then the
 * current directory.
 */
#include "engine/storage/DataFolder.h"

#include "engine/core/Log.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// HOME wins when set and not empty; otherwise the user database is asked.
fs::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* found = nullptr;
    // getpwuid_r can return 0 with `found` null when the user has no entry, so both are checked.
    // pw_dir points into `buf` and is copied into the path before `buf` goes.
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir && *found->pw_dir)
        return found->pw_dir;
    return {};
}

}  // namespace

fs::path DefaultDataFolder() {
    fs::path base;
    // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory rules say.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute()) {
        base = xdg;
    } else if (fs::path home = HomeFolder(); !home.empty()) {
        base = home / ".local" / "share";
    } else {
        std::error_code ec;
        base = fs::current_path(ec);
        Log::Warning("No home folder found; keeping saved data under {}", base.string());
    }
    fs::path folder = base / "cat-town";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) Log::Error("Could not create data folder {}: {}", folder.string(), ec.message());
    return folder;
}

}  // namespace engine

/*
 * Checks which folder DefaultDataFolder picks from XDG_DATA_HOME and HOME, and that it creates it.
 * Both variables are swapped for temporary folders and put back afterwards.
 */
#include "engine/storage/DataFolder.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    // The old value is copied into a string because setenv may invalidate the pointer getenv
    // returned. The name is kept as a bare pointer and must outlive the object, as a literal does.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataFolder, DefaultFollowsTheUserDataDirectoryAndIsCreated) {
    TempFolder xdg, home;
    struct Case {
        const char* name;
        std::optional<std::string> xdgDataHome;
        fs::path expected;
    };
    const Case cases[] = {
        {"XDG_DATA_HOME set", xdg.Path().string(), xdg / "cat-town"},
        {"XDG_DATA_HOME unset", std::nullopt, home.Path() / ".local" / "share" / "cat-town"},
        {"XDG_DATA_HOME empty", std::string(), home.Path() / ".local" / "share" / "cat-town"},
        {"XDG_DATA_HOME relative, so ignored", std::string("relative/dir"), home.Path() / ".local" / "share" / "cat-town"},
    };
    ScopedEnv homeEnv("HOME", home.Path().c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one row, so the variable is restored before the next row sets it.
        ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdgDataHome ? c.xdgDataHome->c_str() : nullptr);
        EXPECT_EQ(DefaultDataFolder(), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
    // Using the relative value would have created this under the working directory.
    EXPECT_FALSE(fs::exists("relative/dir"));
}

}  // namespace
}  // namespace engine

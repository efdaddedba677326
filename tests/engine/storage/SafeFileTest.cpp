/*
 * Checks whole-file replacement, whole-file reading and the test for blank content. The write
 * tests compare the target's bytes and count the folder's entries, so both a damaged target and a
 * leftover temporary file are noticed.
 */
#include "engine/storage/SafeFile.h"

#include "TempFolder.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <functional>

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// Counts direct entries only; 1 means that nothing but the target is left.
size_t EntryCount(const fs::path& folder) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(SafeFile, WriteAtomicReplacesTheFileAndLeavesNoTemporary) {
    TempFolder dir;
    const fs::path file = dir / "checkpoint.json";
    // Longer than the new content, so overwriting in place without truncating would leave a
    // visible tail.
    WriteBytes(file, "{\"old\":true, \"padding\":\"a longer old content than the new one\"}");
    // The replacement must take over these permissions, which a newly created file would not
    // normally have.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    ASSERT_TRUE(SafeFile::WriteAtomic(file, "{\"new\":1}"));
    EXPECT_EQ(ReadBytes(file), "{\"new\":1}");
    EXPECT_EQ(EntryCount(dir.Path()), 1u);
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // The target does not exist yet, and the explicit length keeps the byte after the NUL.
    ASSERT_TRUE(SafeFile::WriteAtomic(dir / "fresh.json", std::string("a\0b", 3)));
    EXPECT_EQ(SafeFile::ReadAll(dir / "fresh.json"), std::string("a\0b", 3));
}

// Each case makes the write fail in its own way; the old file must stay whole.
TEST(SafeFile, FailedWriteLeavesTheOldFileIntact) {
    struct Case {
        const char* name;
        std::function<bool(const TempFolder&)> breakIt;  // false when this environment cannot break it
        std::function<void()> mend;
    };
    // 65536 bytes against a limit of 4096 makes the write fail after it has begun.
    const std::string bigData(64 * 1024, 'n');
    rlimit savedLimit{};
    ::getrlimit(RLIMIT_FSIZE, &savedLimit);
    const Case cases[] = {
        {"unwritable folder",
         [](const TempFolder& d) {
             // Without write permission on the folder no new file can be created in it, even
             // though the old file itself stays writable.
             fs::permissions(d.Path(), fs::perms::owner_read | fs::perms::owner_exec);
             // Permissions do not stop a privileged user.
             return ::access(d.Path().c_str(), W_OK) != 0;
         },
         [] {}},
        {"disk full part-way (file size limit)",
         [&](const TempFolder&) {
             ::signal(SIGXFSZ, SIG_IGN);
             rlimit small = savedLimit;
             // Lowers only the soft limit, so mend can raise it again. With SIGXFSZ ignored, an
             // oversized write returns an error instead of ending the process.
             small.rlim_cur = 4096;
             return ::setrlimit(RLIMIT_FSIZE, &small) == 0;
         },
         [&] {
             ::setrlimit(RLIMIT_FSIZE, &savedLimit);
             ::signal(SIGXFSZ, SIG_DFL);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const fs::path file = dir / "checkpoint.json";
        WriteBytes(file, "{\"old\":true}");
        if (!c.breakIt(dir)) {
            // A skipped case must restore limits and permissions too, or it would affect the next
            // case and the folder's removal.
            c.mend();
            fs::permissions(dir.Path(), fs::perms::owner_all);
            std::cout << "[ SKIPPED  ] " << c.name << ": cannot be arranged here\n";
            continue;
        }
        LogCapture log;
        bool ok = SafeFile::WriteAtomic(file, bigData);
        // Restored before any check, since the limit holds for the whole process, including the
        // test's own file output.
        c.mend();
        fs::permissions(dir.Path(), fs::perms::owner_all);
        EXPECT_FALSE(ok);
        EXPECT_EQ(ReadBytes(file), "{\"old\":true}");
        EXPECT_EQ(EntryCount(dir.Path()), 1u);
        EXPECT_EQ(log.CountAtLevel(LogLevel::Error), 1);
        EXPECT_TRUE(log.ContainsSubstring("Could not write " + file.string()));
    }
}

TEST(SafeFile, ReadAllGivesTheBytesOrNothing) {
    TempFolder dir;
    WriteBytes(dir / "data", std::string("x\0y\r\n", 5));
    LogCapture log;
    EXPECT_EQ(SafeFile::ReadAll(dir / "data"), std::string("x\0y\r\n", 5));
    // A missing file is a normal answer and logs nothing, while a folder in its place is an error
    // and is logged.
    EXPECT_EQ(SafeFile::ReadAll(dir / "missing"), std::nullopt);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(SafeFile::ReadAll(dir.Path()), std::nullopt);
    EXPECT_TRUE(log.ContainsSubstring("Could not read " + dir.Path().string()));
}

TEST(SafeFile, LooksEmptyOrZeroed) {
    // Whitespace and NUL bytes may be mixed freely, but a single other byte makes the data count
    // as content, including the digit "0".
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {" \t\r\n\v\f", true},
        {std::string(4096, '\0'), true},
        {std::string("\0\0\n  \0", 6), true},
        {"{}", false},
        {"  {\"a\":1}  ", false},
        {std::string("\0\0x\0", 4), false},
        {"0", false},
    };
    for (const auto& [data, expected] : cases)
        EXPECT_EQ(SafeFile::LooksEmptyOrZeroed(data), expected) << ::testing::PrintToString(data);
}

}  // namespace
}  // namespace engine

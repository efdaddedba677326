/*
 * Replaces and reads whole files through POSIX calls. A write creates a temporary file, sets its
 * mode, fills it, flushes and closes it, then renames it and flushes the folder. That order
 * matters: the bytes are on disk before the rename shows them under the real name. A failure up to
 * and including the rename removes the temporary file and leaves the target alone.
 */
#include "engine/storage/SafeFile.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ErrnoText(int err) { return std::strerror(err); }

// write may take fewer bytes than offered, so the loop drops what was taken and offers the rest:
// 10 bytes with 4 accepted leave 6. After EINTR nothing was taken, so the same bytes go again.
bool WriteFully(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

bool SafeFile::WriteAtomic(const fs::path& path, std::string_view data) {
    fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    // rename cannot cross file systems, hence the target's own folder. mkstemp fills in the X's in
    // place, so it needs the writable, NUL-terminated copy below.
    std::string pattern = (folder / (path.filename().string() + ".tmp-XXXXXX")).string();
    std::vector<char> tmpName(pattern.begin(), pattern.end());
    tmpName.push_back('\0');

    int fd = ::mkstemp(tmpName.data());
    if (fd < 0) {
        Log::Error("Could not write {}: cannot create a temporary file in {}: {}", path.string(), folder.string(), ErrnoText(errno));
        return false;
    }
    // Saves errno first, since close and unlink can overwrite it.
    auto fail = [&](std::string_view step) {
        int err = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(tmpName.data());
        Log::Error("Could not write {}: {} failed: {}", path.string(), step, ErrnoText(err));
        return false;
    };

    // mkstemp makes the file private; keep the mode of the file being replaced, if any.
    struct stat old{};
    // The mask drops the file type bits: 0100600 becomes 0600. A new file gets 0644.
    mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    if (::fchmod(fd, mode) != 0) return fail("chmod");
    if (!WriteFully(fd, data)) return fail("write");
    if (::fsync(fd) != 0) return fail("fsync");
    int closeRc = ::close(fd);
    // Keeps fail from closing a descriptor number that may already belong to another file.
    fd = -1;
    if (closeRc != 0) return fail("close");
    if (::rename(tmpName.data(), path.c_str()) != 0) return fail("rename");

    // The rename is only durable once the folder entry is on disk.
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // EINVAL is accepted because some file systems cannot fsync a folder.
    if (dirFd < 0 || (::fsync(dirFd) != 0 && errno != EINVAL)) {
        // The new file is in place; only its survival of a power cut is uncertain.
        Log::Warning("Wrote {} but could not flush its folder: {}", path.string(), ErrnoText(errno));
    }
    if (dirFd >= 0) ::close(dirFd);
    return true;
}

std::optional<std::string> SafeFile::ReadAll(const fs::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) Log::Error("Could not read {}: {}", path.string(), ErrnoText(errno));
        return std::nullopt;
    }
    std::string out;
    char buf[64 * 1024];
    // A short read is not the end of the file; only 0 bytes is.
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            Log::Error("Could not read {}: {}", path.string(), ErrnoText(errno));
            ::close(fd);
            return std::nullopt;
        }
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}

bool SafeFile::LooksEmptyOrZeroed(std::string_view data) {
    for (char c : data) {
        switch (c) {
            case '\0': case ' ': case '\t': case '\n': case '\r': case '\v': case '\f': continue;
            default: return false;
        }
    }
    return true;
}

}  // namespace engine

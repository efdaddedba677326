/*
 * Keeps one temporary folder tree per process for the fuzz targets, made on first use and removed
 * when statics are destroyed at normal exit. Content is copied once and shared by all inputs,
 * while each request for a data folder replaces the one before. Settings ties both together for a
 * new engine.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "engine/core/Log.h"

namespace fuzzing {

namespace fs = std::filesystem;

namespace {

struct Folders {
    fs::path root;
    fs::path content;
    fs::path data;
    int inputs = 0;
    Folders() {
        // The process id and a random number keep fuzz processes running side by side out of each
        // other's folders.
        root = fs::temp_directory_path() / ("cat-fuzz-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
        content = root / "content";
        fs::create_directories(root);
        // An unset or empty variable falls back to the path built in at compile time.
        const char* shipped = std::getenv("CAT_CONTENT_DIR");
        fs::copy(shipped && *shipped ? fs::path(shipped) : fs::path(CAT_CONTENT_DIR), content, fs::copy_options::recursive);
    }
    // The error code overload keeps a failed removal from throwing out of the destructor.
    ~Folders() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

Folders& Get() {
    static Folders folders;
    return folders;
}

}  // namespace

const fs::path& ContentCopy() { return Get().content; }

// Returns a reference to shared state: the next call deletes this folder and changes the same
// path, say from data-1 to data-2. Copy the path to keep it.
const fs::path& FreshDataFolder() {
    Folders& f = Get();
    std::error_code ec;
    if (!f.data.empty()) fs::remove_all(f.data, ec);
    f.data = f.root / ("data-" + std::to_string(++f.inputs));
    fs::create_directories(f.data);
    return f.data;
}

void WriteFile(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

engine::EngineSettings Settings() {
    engine::EngineSettings s;
    s.contentFolder = ContentCopy();
    s.dataFolder = FreshDataFolder();
    return s;
}

void Quiet() {
    static bool done = [] {
        engine::Log::SetPrintLevel(engine::LogLevel::Off);
        return true;
    }();
    (void)done;
}

}  // namespace fuzzing

#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// The offline bake of the content folder: reads every scene and template inert (no hooks
// run), bakes each NavMeshSurface and writes its file, or with `check` only compares.
class NavMeshBakeTool {
public:
    enum class State { Written, Current, Stale, Missing, Failed };
    struct Result {
        std::string asset;  // "NavMesh/Town"
        std::string owner;  // "scene BaseScene" or "template Pool/Area"
        std::filesystem::path file;
        State state = State::Failed;
        std::string detail;
    };

    static std::vector<Result> Run(bool check);
    // Runs, prints one line per mesh to standard output and returns the exit code: 1 when a
    // mesh failed, or with `check` when one is stale or missing; else 0.
    static int Main(bool check);
};

}  // namespace engine

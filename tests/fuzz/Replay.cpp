// Runs one fuzz target over saved inputs (files, or every file of the folders given), so the
// inputs that once crashed are replayed by every test run without libFuzzer:
//   fuzz_replay TARGET PATH...
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The one list of targets. It is expanded twice, into declarations and into table rows, so a name
// and its function can't drift apart. Each name needs a linked function, such as FuzzEntry_scene
// for scene.
#define CAT_FUZZ_TARGETS(X) X(scene) X(template) X(data_asset) X(remote_table) X(scripted_input) X(json_record) X(wav) X(store)

#define CAT_DECLARE(name) extern "C" int FuzzEntry_##name(const uint8_t* data, size_t size);
CAT_FUZZ_TARGETS(CAT_DECLARE)

namespace {

struct Target {
    const char* name;
    int (*entry)(const uint8_t*, size_t);
};

#define CAT_ENTRY(name) {#name, &FuzzEntry_##name},
const Target kTargets[] = {CAT_FUZZ_TARGETS(CAT_ENTRY)};

}  // namespace

// Returns 2 with the list of targets when the name is missing or unknown, otherwise 0. The entry's
// own return value is ignored, so a failing input shows by ending the process.
int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const Target* target = nullptr;
    if (argc >= 2)
        for (const Target& t : kTargets)
            if (std::strcmp(argv[1], t.name) == 0) target = &t;
    if (!target) {
        std::fprintf(stderr, "usage: fuzz_replay TARGET PATH...\ntargets:");
        for (const Target& t : kTargets) std::fprintf(stderr, " %s", t.name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    std::vector<fs::path> inputs;
    for (int i = 2; i < argc; ++i) {
        fs::path p = argv[i];
        std::error_code ec;
        if (fs::is_directory(p, ec)) {
            for (auto& e : fs::recursive_directory_iterator(p, ec))
                if (e.is_regular_file() && e.path().filename() != ".keep") inputs.push_back(e.path());
        } else if (fs::exists(p, ec)) {
            inputs.push_back(p);
        }
    }
    // Directory iteration has no set order; sorting makes runs over the same paths repeat in the
    // same sequence.
    std::sort(inputs.begin(), inputs.end());
    for (auto& p : inputs) {
        std::ifstream in(p, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // Printed before the call, so that after a crash the last line names the input that caused
        // it.
        std::fprintf(stderr, "replay %s: %s (%zu bytes)\n", target->name, p.c_str(), bytes.size());
        target->entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::fprintf(stderr, "replay %s: %zu inputs ran\n", target->name, inputs.size());
    return 0;
}

/*
 * Bakes scene files first and template resources second, and sends the surfaces of both through
 * one lambda in Run that picks the geometry, bakes, and compares or writes the bytes. Two maps
 * carry state across surfaces: the staged scenes by name, so a scene named by several surfaces is
 * built once, and the baked bytes by asset path. A failure becomes a result of its own and the run
 * goes on. Main turns the results into printed lines and an exit code.
 */
#include "engine/navigation/NavMeshBakeTool.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/SafeFile.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Owns the root objects of one staged scene and destroys them with itself. Run keeps these in a
// map, so surfaces and roots stay valid until it returns; the results hold only copied strings and
// paths.
struct Staged {
    std::vector<GameObject*> roots;
    ~Staged() {
        for (GameObject* r : roots)
            if (Object::IsAlive(r->handle())) Engine::Current().DestroyImmediate(r);
    }
};

// Tells a template by its shape: {"name": "Area"} passes, {"type": "x", "name": "Area"} does not.
// The object test comes first, so an array or a plain value is turned down before its keys are
// asked for.
bool LooksLikeTemplate(const nlohmann::json& j) {
    return j.is_object() && !j.contains("type") && (j.contains("object") || j.contains("components") || j.contains("name"));
}

// Sorted because directory iteration has no fixed order; the results then come in the same order
// on each machine. A folder that does not exist gives an empty list, not an error.
std::vector<std::string> SceneNames(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return names;
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<NavMeshSurface*> SurfacesOf(const std::vector<GameObject*>& roots) {
    std::vector<NavMeshSurface*> out;
    for (GameObject* r : roots)
        for (NavMeshSurface* s : r->GetComponentsInChildren<NavMeshSurface>(true)) out.push_back(s);
    return out;
}

}  // namespace

std::vector<NavMeshBakeTool::Result> NavMeshBakeTool::Run(bool check) {
    Engine& eng = Engine::Current();
    Scene* staging = eng.sceneManager().templateScene();
    const fs::path scenesDir = eng.contentFolder() / "scenes";
    std::vector<Result> results;
    std::map<std::string, std::unique_ptr<Staged>> scenes;
    // Returns the staged scene, building it on first use. A failure is not remembered, so a second
    // surface that names the same broken scene tries again and gets the error text for its own
    // result.
    auto stageScene = [&](const std::string& name, std::string& error) -> Staged* {
        if (auto it = scenes.find(name); it != scenes.end()) return it->second.get();
        auto file = scenesDir / (name + ".json");
        auto staged = std::make_unique<Staged>();
        try {
            staged->roots = ContentLoader::BuildDocument(ContentLoader::ParseFile(file), file.string(), staging);
        } catch (const std::exception& e) {
            error = e.what();
            return nullptr;
        }
        return (scenes[name] = std::move(staged)).get();
    };
    std::map<std::string, std::vector<uint8_t>> baked;  // by asset, to catch two surfaces on one file

    // Adds exactly one result per call. A Result starts as Failed, so the early returns need to
    // set only the detail.
    auto bakeOne = [&](NavMeshSurface& s, const std::string& owner, const std::vector<GameObject*>* ownScene) {
        Result r;
        r.owner = owner;
        NavMeshData* asset = s.navMeshData.Get();
        if (!asset) {
            r.asset = s.gameObject()->name();
            r.detail = "the surface on '" + s.gameObject()->name() + "' has no navMeshData";
            results.push_back(r);
            return;
        }
        r.asset = asset->path();
        r.file = eng.contentFolder() / "resources" / (asset->path() + NavMeshData::kExtension);
        // The surface's bakeScene wins over the scene it sits in; with neither, as for a template,
        // the bake sees only the surface's own root and what hangs below it.
        const std::vector<GameObject*>* roots = ownScene;
        // Declared at this level because roots may point to it until the bake is done.
        std::vector<GameObject*> own{s.transform()->root()->gameObject()};
        std::string error;
        if (!s.bakeScene.empty()) {
            Staged* st = stageScene(s.bakeScene, error);
            if (!st) {
                r.detail = "bakeScene '" + s.bakeScene + "': " + error;
                results.push_back(r);
                return;
            }
            roots = &st->roots;
        } else if (!roots) {
            roots = &own;
        }
        NavMeshData data;
        if (!s.Bake(data, error, roots)) {
            r.detail = error;
            results.push_back(r);
            return;
        }
        std::vector<uint8_t> bytes = data.Serialize();
        // Two surfaces may share a file if their bytes are equal: when writing, the first then
        // reports written and the second current. If they differ, the later one fails and the
        // first one's bytes stay.
        if (auto it = baked.find(r.asset); it != baked.end() && it->second != bytes) {
            r.detail = "another surface bakes the same file differently";
            results.push_back(r);
            return;
        }
        baked[r.asset] = bytes;
        std::ifstream in(r.file, std::ios::binary);
        std::vector<uint8_t> current;
        // A file that cannot be opened counts as missing.
        bool exists = static_cast<bool>(in);
        if (exists) current.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (exists && current == bytes) {
            r.state = State::Current;
        } else if (check) {
            r.state = exists ? State::Stale : State::Missing;
        } else {
            std::error_code ec;
            // The error code is not looked at, since a folder that could not be made shows up as a
            // failed write just below.
            fs::create_directories(r.file.parent_path(), ec);
            if (SafeFile::WriteAtomic(r.file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
                r.state = State::Written;
                asset->LoadFrom(r.file);  // the cached asset serves the new file from now on
            } else {
                r.detail = "cannot write the file";
            }
        }
        // Only a failed write has set a detail by now; the other states report the size of the
        // fresh bake, not of the file on disk.
        r.detail = r.detail.empty() ? std::to_string(bytes.size()) + " bytes" : r.detail;
        results.push_back(r);
    };

    for (const std::string& name : SceneNames(scenesDir)) {
        std::string error;
        Staged* st = stageScene(name, error);
        if (!st) {
            // A scene that cannot be staged still leaves a failed result, so it reaches the exit
            // code.
            Result r;
            r.asset = "scene " + name;
            r.owner = "scene " + name;
            r.detail = error;
            results.push_back(r);
            continue;
        }
        for (NavMeshSurface* s : SurfacesOf(st->roots)) bakeOne(*s, "scene " + name, &st->roots);
    }
    const fs::path resources = eng.contentFolder() / "resources";
    for (const std::string& path : Resources::ListFolder("")) {
        fs::path file = resources / (path + ".json");
        std::error_code ec;
        // Listed resources with no .json file of that name are passed over without a result.
        if (!fs::is_regular_file(file, ec)) continue;
        nlohmann::json doc;
        try {
            doc = ContentLoader::ParseFile(file);
        } catch (const std::exception&) {
            continue;  // not ours to judge here; the game reports broken resources when it loads them
        }
        // Checked on the parsed document first, so that other kinds of JSON resource are not
        // loaded as a GameObject.
        if (!LooksLikeTemplate(doc)) continue;
        GameObject* root = Resources::Load<GameObject>(path);
        if (!root) continue;
        for (NavMeshSurface* s : SurfacesOf({root})) bakeOne(*s, "template " + path, nullptr);
    }
    return results;
}

// Stale and missing are set only under check, so a writing run returns 1 for failures alone. One
// bad result is enough, and later good ones do not reset the code.
int NavMeshBakeTool::Main(bool check) {
    auto results = Run(check);
    int code = 0;
    for (const Result& r : results) {
        const char* what = "";
        switch (r.state) {
            case State::Written: what = "written"; break;
            case State::Current: what = "current"; break;
            case State::Stale: what = "stale"; code = 1; break;
            case State::Missing: what = "missing"; code = 1; break;
            case State::Failed: what = "failed"; code = 1; break;
        }
        std::printf("navmesh %s: %s (%s) %s: %s\n", what, r.asset.c_str(), r.owner.c_str(), r.file.string().c_str(),
                    r.detail.c_str());
    }
    if (results.empty()) std::printf("navmesh: no surfaces in %s\n", Engine::Current().contentFolder().string().c_str());
    std::fflush(stdout);
    return code;
}

}  // namespace engine

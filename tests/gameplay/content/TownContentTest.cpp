// Checks over the shipped content as a whole: every component kind the game registers stands
// somewhere a player meets it, every pooled object and sound has what it needs, the town's
// walkers can reach their zones, each level can be earned, the meshes match the scenes and
// every cut scene can play and be skipped.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBakeTool.h"
#include "engine/navigation/NavMeshHit.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/scene/SceneManager.h"
#include "engine/timeline/PlayableDirector.h"
#include "foundation/pools/PoolType.h"
#include "foundation/pools/SimplePool.h"
#include "gameplay/bots/MoveZone.h"
#include "gameplay/cutscenes/CutSceneByTimeLine.h"
#include "gameplay/items/Item.h"
#include "gameplay/level/ExperienceManager.h"
#include "gameplay/level/GameDataSO.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;
using namespace engine;
using nlohmann::json;

namespace {

fs::path SourceRoot() { return fs::path(CAT_TESTS_DIR).parent_path(); }
fs::path ContentRoot() { return fs::path(CAT_CONTENT_DIR); }

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Every C++ source below `folder`, sorted so messages come out in a stable order.
std::vector<fs::path> Sources(const fs::path& folder) {
    std::vector<fs::path> out;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file() && (e.path().extension() == ".cpp" || e.path().extension() == ".h")) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// The first group of every match of `pattern` in the sources below `folder`.
std::set<std::string> Matches(const fs::path& folder, const std::regex& pattern) {
    std::set<std::string> out;
    for (const fs::path& file : Sources(folder)) {
        const std::string text = ReadText(file);
        for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) out.insert((*it)[1].str());
    }
    return out;
}

std::string Join(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// The component and asset type names a content file names, following every template and
// resource it refers to (each read once).
class ContentWalk {
public:
    void File(const fs::path& file, const std::string& what) {
        std::ifstream in(file);
        json doc = in ? json::parse(in, nullptr, false) : json(json::value_t::discarded);
        if (doc.is_discarded()) {
            unreadable.push_back(what);
            return;
        }
        Node(doc);
    }
    void Resource(const std::string& path) {
        if (!seen_.insert(path).second) return;
        const fs::path file = ContentRoot() / "resources" / (path + ".json");
        if (fs::exists(file)) File(file, path);
    }
    std::set<std::string> types;
    std::vector<std::string> unreadable;

private:
    void Node(const json& n) {
        if (n.is_object()) {
            if (auto t = n.find("type"); t != n.end() && t->is_string()) types.insert(t->get<std::string>());
            if (auto t = n.find("template"); t != n.end() && t->is_string()) Resource(t->get<std::string>());
            for (const auto& [key, value] : n.items()) Node(value);
        } else if (n.is_array()) {
            for (const auto& v : n) Node(v);
        } else if (n.is_string()) {
            const std::string& s = n.get_ref<const std::string&>();
            if (s.size() > 1 && s[0] == '@') Resource(s.substr(1));
        }
    }
    std::set<std::string> seen_;
};

// What the two worlds hold: both scenes, and the screens the scene's UIManager opens by type
// from "UI/".
ContentWalk WalkTheWorlds() {
    ContentWalk walk;
    walk.File(ContentRoot() / "scenes/BaseScene.json", "scenes/BaseScene");
    walk.File(ContentRoot() / "scenes/Env_Halloween.json", "scenes/Env_Halloween");
    for (const auto& e : fs::directory_iterator(ContentRoot() / "resources/UI"))
        if (e.path().extension() == ".json") walk.Resource("UI/" + e.path().stem().string());
    return walk;
}

TEST(TownContent, EveryComponentTypeTheGameplayLayerRegistersStandsInAWorld) {
    const ContentWalk walk = WalkTheWorlds();
    EXPECT_TRUE(walk.unreadable.empty()) << "unreadable: " << Join(walk.unreadable);
    std::vector<const TypeInfo*> present;
    for (const std::string& name : walk.types)
        if (const TypeInfo* info = TypeRegistry::Find(name)) present.push_back(info);

    const std::set<std::string> registered =
        Matches(SourceRoot() / "gameplay", std::regex(R"re(ENGINE_REGISTER_TYPE(?:_ORDER)?\([^,]+,[^,]+,\s*"([^"]+)")re"));
    ASSERT_GT(registered.size(), 50u) << "the sources were not found under " << SourceRoot();
    const TypeInfo& component = TypeRegistry::Of<Component>();
    std::vector<std::string> missing;
    for (const std::string& name : registered) {
        const TypeInfo* info = TypeRegistry::Find(name);
        ASSERT_TRUE(info) << name << " is registered in the sources but not in the test binary";
        if (!info->IsA(component)) continue;
        const bool stands = std::any_of(present.begin(), present.end(), [&](const TypeInfo* p) { return p->IsA(*info); });
        if (!stands) missing.push_back(name);
    }
    EXPECT_TRUE(missing.empty()) << "component types in no world nor any template they use: " << Join(missing);
}

// Every sound clip a bot, a car or a chest plays is configured and has its file.
TEST(TownContent, EverySoundTheBotsCarsAndChestsPlayHasItsClip) {
    std::set<std::string> played;
    for (const char* folder : {"gameplay/bots", "gameplay/traffic", "gameplay/chests"}) {
        auto found = Matches(SourceRoot() / folder, std::regex(R"(SFXType::(\w+))"));
        played.insert(found.begin(), found.end());
    }
    ASSERT_FALSE(played.empty());
    std::ifstream in(ContentRoot() / "resources/SoundConfig.json");
    const json config = json::parse(in, nullptr, false);
    ASSERT_FALSE(config.is_discarded());
    std::map<std::string, std::string> clips;
    for (const json& s : config.value("sounds", json::array()))
        clips[s.value("type", "")] = s.value("clip", "");
    std::vector<std::string> wrong;
    for (const std::string& sound : played) {
        auto it = clips.find(sound);
        if (it == clips.end() || it->second.size() < 2) {
            wrong.push_back(sound + " (not configured)");
            continue;
        }
        const fs::path base = ContentRoot() / "resources" / it->second.substr(1);
        if (!fs::exists(base.string() + ".wav") && !fs::exists(base.string() + ".ogg"))
            wrong.push_back(sound + " (no file for " + it->second + ")");
    }
    EXPECT_TRUE(wrong.empty()) << Join(wrong);
}

// The town, loaded in process on fresh data and moved from level to level.
class TownByLevelTest : public testing_support::EngineTest {
protected:
    void LoadAtLevel(int level) {
        if (level > 1) {
            ExperienceManager* xp = ExperienceManager::TryGetInstance();
            ASSERT_TRUE(xp);
            xp->CheatLevelTo(level);
        }
        ASSERT_TRUE(SceneManager::LoadScene("BaseScene"));
        Step(3);
    }
    static std::string PathOf(const GameObject* o) {
        std::string out = o->name();
        for (Transform* p = o->transform()->parent(); p; p = p->parent()) out = p->gameObject()->name() + "/" + out;
        return out;
    }
};

TEST_F(TownByLevelTest, TheShippedNavigationMeshesAreCurrent) {
    std::vector<std::string> wrong;
    for (const NavMeshBakeTool::Result& r : NavMeshBakeTool::Run(true))
        if (r.state != NavMeshBakeTool::State::Current)
            wrong.push_back(r.asset + " of " + r.owner + " (" + std::string(r.state == NavMeshBakeTool::State::Stale ? "stale" : r.state == NavMeshBakeTool::State::Missing ? "missing" : "failed") + ")");
    EXPECT_TRUE(wrong.empty()) << "rebake with game --bake-navmesh: " << Join(wrong);
}

TEST_F(TownByLevelTest, EveryPoolTypeTheGameSpawnsHasItsTemplate) {
    LoadAtLevel(1);
    std::set<std::string> spawned = Matches(SourceRoot() / "gameplay", std::regex(R"(PoolType::(\w+))"));
    spawned.erase("None");
    // Skins, hats and cars are spawned by converting their own kinds, so every one of them.
    for (const auto& m : MetaOf<PoolType>().members())
        if (m.name.rfind("Skin_", 0) == 0 || m.name.rfind("HAT_", 0) == 0 || m.name.rfind("Traffic_Car_", 0) == 0)
            spawned.insert(m.name);
    std::vector<std::string> missing;
    for (const std::string& name : spawned) {
        auto value = MetaOf<PoolType>().ValueOf(name);
        ASSERT_TRUE(value) << name;
        if (!SimplePool::GetPrefabByType(static_cast<PoolType>(*value))) missing.push_back(name);
    }
    EXPECT_TRUE(missing.empty()) << "pool types with no template in the town's pool: " << Join(missing);
}

// For each level L, what the cat can have broken by then (items of required level at most the
// level it stood at, wherever they stood) gives at least what the level table asks from level 1
// to L + 1.
TEST_F(TownByLevelTest, TheItemsBreakableByEachLevelGiveWhatTheLevelTableAsksToTheNext) {
    std::map<std::string, int> earned;  // item path -> experience
    int needed = 0;
    for (int level = 1; level <= 9; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        LoadAtLevel(level);
        if (HasFatalFailure()) return;
        for (Item* item : FindObjectsOfType<Item>(false))
            if (item->level <= level && item->Exp() > 0) earned.emplace(PathOf(item->gameObject()), item->Exp());
        GameDataSO* table = Resources::Load<GameDataSO>("GameDataSO");
        ASSERT_TRUE(table);
        needed += table->GetExp(level);
        int total = 0;
        std::vector<std::string> names;
        for (const auto& [path, exp] : earned) {
            total += exp;
            names.push_back(path + " " + std::to_string(exp));
        }
        EXPECT_GE(total, needed) << "by level " << level << " the items give " << total << " of the " << needed
                                 << " the table asks to reach level " << level + 1 << ": " << Join(names);
    }
}

// Every walker's zone can be crossed: from each corner and sit point of every move zone in the
// town, at each band of levels, a complete path leads to the zone's centre; and the long
// playthrough's route lies on walkable ground.
TEST_F(TownByLevelTest, EveryMoveZoneCornerAndSitPointReachesItsCentreAndTheRouteIsWalkable) {
    for (int level : {1, 4, 7, 10}) {
        SCOPED_TRACE("level " + std::to_string(level));
        LoadAtLevel(level);
        if (HasFatalFailure()) return;
        std::vector<std::string> wrong;
        int zones = 0;
        for (MoveZone* zone : FindObjectsOfType<MoveZone>(false)) {
            Transform* a = zone->moveZoneMinPoint.Get();
            Transform* b = zone->moveZoneMaxPoint.Get();
            const std::string name = PathOf(zone->gameObject());
            if (!a || !b) {
                wrong.push_back(name + " has no corners");
                continue;
            }
            ++zones;
            const Vector3 pa = a->position(), pb = b->position();
            const Vector3 centre{(pa.x + pb.x) / 2, (pa.y + pb.y) / 2, (pa.z + pb.z) / 2};
            std::vector<std::pair<std::string, Vector3>> starts = {
                {"corner " + a->gameObject()->name(), pa}, {"corner " + b->gameObject()->name(), pb},
                {"corner mixed 1", Vector3{pa.x, pa.y, pb.z}}, {"corner mixed 2", Vector3{pb.x, pb.y, pa.z}}};
            if (Transform* sit = zone->SitPoint()) starts.push_back({"sit point", sit->position()});
            for (const auto& [what, from] : starts) {
                NavMeshPath path;
                NavMesh::CalculatePath(from, centre, NavMesh::AllAreas, path);
                if (path.status() != NavMeshPathStatus::PathComplete)
                    wrong.push_back(name + " " + what + " (" + EnumName(path.status()) + ")");
            }
        }
        EXPECT_GT(zones, 0) << "no move zone in the town";
        EXPECT_TRUE(wrong.empty()) << Join(wrong);
    }

    std::ifstream in(fs::path(CAT_TESTS_DIR) / "gameplay/playthrough/town_to_level_10.route.json");
    const json route = json::parse(in, nullptr, false);
    ASSERT_FALSE(route.is_discarded()) << "the route beside the long playthrough is missing or broken";
    LoadAtLevel(1);
    std::vector<std::string> off;
    int points = 0;
    for (const json& leg : route.value("legs", json::array()))
        for (const json& p : leg.value("waypoints", json::array())) {
            ++points;
            const Vector3 at{p.at(0).get<float>(), p.at(1).get<float>(), p.at(2).get<float>()};
            NavMeshHit hit;
            const bool on = NavMesh::SamplePosition(at, hit, 0.5f, 1) &&
                            std::abs(hit.position.x - at.x) < 0.3f && std::abs(hit.position.z - at.z) < 0.3f;
            if (!on) off.push_back(leg.value("name", "?") + " " + p.dump());
        }
    EXPECT_GT(points, 0);
    EXPECT_TRUE(off.empty()) << "route waypoints off the walkable mesh: " << Join(off);
}

// Every cut-scene template plays on a director with its timeline and offers a skip button.
TEST_F(TownByLevelTest, EveryCutSceneTemplateHasADirectorATimelineAndASkipButton) {
    int scenes = 0;
    std::vector<std::string> wrong;
    for (const auto& e : fs::directory_iterator(ContentRoot() / "resources/CutScenes")) {
        if (e.path().extension() != ".json") continue;
        const std::string name = "CutScenes/" + e.path().stem().string();
        GameObject* tmpl = Resources::Load<GameObject>(name);
        if (!tmpl) {
            wrong.push_back(name + " does not load");
            continue;
        }
        auto* scene = tmpl->GetComponent<CutSceneByTimeLine>();
        if (!scene) continue;  // the shared base the scenes are built on
        ++scenes;
        PlayableDirector* director = scene->_playableDirector.Get();
        if (!director) wrong.push_back(name + " has no director");
        else if (!director->playableAsset) wrong.push_back(name + " has no timeline");
        if (!scene->skipBtn) wrong.push_back(name + " has no skip button");
    }
    EXPECT_GE(scenes, 10);
    EXPECT_TRUE(wrong.empty()) << Join(wrong);
}

}  // namespace

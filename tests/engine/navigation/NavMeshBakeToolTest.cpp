/*
 * These tests bake a scene's navigation mesh to a file with the bake tool, then check how the tool
 * and the scene loader treat that file. Run(false) writes meshes and Run(true) only compares,
 * reporting a state for each surface. Each test starts from the content folder set up in Prepare,
 * and the file must be written or spoiled before LoadScene, since loading decides whether to use
 * it or to bake in memory.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/content/Resources.h"
#include "engine/navigation/NavMeshBakeTool.h"
#include "engine/navigation/NavMeshData.h"
#include "tests/engine/navigation/NavigationFixture.h"

using namespace engine;

namespace {

std::string ReadText(const std::filesystem::path& p) {
    // Binary mode keeps the bytes as they are, which the comparisons of mesh files below depend
    // on.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A content folder holding the navigation fixture as the scene "Nav", its town surface
// writing "NavMesh/Fixture".
class NavBakeTest : public testing_support::ContentFolderTest {
protected:
    void Prepare() override {
        WriteContent("layers.json", ReadText(std::filesystem::path(CAT_CONTENT_DIR) / "layers.json"));
        // The block's x of -8 is the layout the mesh file is first baked from; the check test
        // later moves it to make that file stale.
        WriteContent("scenes/Nav.json", navtest::SceneJson(-8.f, "NavMesh/Fixture"));
    }
    std::filesystem::path MeshFile() const { return contentDir() / "resources/NavMesh/Fixture.navmesh"; }
    // Run also reports surfaces with no mesh file, such as IslandMesh, so results are narrowed to
    // the town's asset. Callers then assert exactly one entry before indexing.
    static std::vector<NavMeshBakeTool::Result> Town(const std::vector<NavMeshBakeTool::Result>& all) {
        std::vector<NavMeshBakeTool::Result> out;
        for (auto& r : all)
            if (r.asset == "NavMesh/Fixture") out.push_back(r);
        return out;
    }
};

}  // namespace

TEST_F(NavBakeTest, CheckTableCurrentMovedAndMissing) {
    using State = NavMeshBakeTool::State;
    auto written = Town(NavMeshBakeTool::Run(false));
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].state, State::Written);
    ASSERT_TRUE(std::filesystem::exists(MeshFile()));
    // Kept as the reference: it restores the file for each case and shows later that a check left
    // it alone.
    const std::string bytes = ReadText(MeshFile());

    struct Case {
        const char* name;
        float blockX;
        bool removeFile;
        State expect;
    } cases[] = {
        {"current", -8.f, false, State::Current},
        {"a moved box", -7.f, false, State::Stale},
        {"a missing file", -8.f, true, State::Missing},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Scene and mesh file are both rewritten for each case, so nothing carries over from the
        // one before. In the second case the box stands at -7 while the file still holds the bake
        // for -8, hence Stale. The removal has to follow the restore.
        WriteContent("scenes/Nav.json", navtest::SceneJson(c.blockX, "NavMesh/Fixture"));
        WriteContent("resources/NavMesh/Fixture.navmesh", bytes);
        if (c.removeFile) std::filesystem::remove(MeshFile());
        auto r = Town(NavMeshBakeTool::Run(true));
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].state, c.expect);
        EXPECT_EQ(r[0].file, MeshFile());
        // A check never writes.
        EXPECT_EQ(std::filesystem::exists(MeshFile()), !c.removeFile);
        if (!c.removeFile) {
            // The file existing is not enough, as a check that baked again would leave one too;
            // equal bytes exclude a changed file.
            EXPECT_EQ(ReadText(MeshFile()), bytes);
        }
    }
    // The surface without a file reference fails the check by name.
    bool unnamed = false;
    // Uses the unfiltered results, because a surface without navMeshData has no asset name that
    // Town could match.
    for (auto& r : NavMeshBakeTool::Run(true))
        unnamed |= r.state == State::Failed && r.detail.find("'IslandMesh' has no navMeshData") != std::string::npos;
    EXPECT_TRUE(unnamed);
}

TEST_F(NavBakeTest, TheFileServesTheSamePolygonsAsABakeAtLoad) {
    ASSERT_EQ(Town(NavMeshBakeTool::Run(false)).at(0).state, NavMeshBakeTool::State::Written);
    // The tool's staging leaves nothing behind in the scenes.
    EXPECT_EQ(SceneManager::GetActiveScene() ? SceneManager::GetActiveScene()->rootCount() : 0u, 0u);
    ASSERT_TRUE(SceneManager::LoadScene("Nav"));
    auto* data = Resources::Load<NavMeshData>("NavMesh/Fixture");
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->HasTiles());
    EXPECT_FALSE(log().ContainsSubstring("NavMeshSurface 'TownMesh': no mesh file"));
    // A second bake of the loaded scene goes into this separate object, so it can be compared with
    // the data read from the file without replacing it.
    NavMeshData atLoad;
    std::string error;
    GameObject* town = GameObject::Find("TownMesh");
    ASSERT_NE(town, nullptr);
    ASSERT_TRUE(town->GetComponent<NavMeshSurface>()->Bake(atLoad, error)) << error;
    EXPECT_EQ(atLoad.tiles, data->tiles);
    // Equal serialized forms also cover whatever is stored besides the tiles.
    EXPECT_EQ(atLoad.Serialize(), data->Serialize());
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({12, 3.5f, 0}, hit, 1.f, NavMesh::AllAreas));
    EXPECT_FALSE(log().ContainsSubstring("NavMeshSurface 'TownMesh': baked in memory"));
}

TEST_F(NavBakeTest, AMissingOrBrokenFileWarnsNamingItAndBakesInMemory) {
    // The file exists but its content is not a mesh, so the loader has to reject it after opening
    // it, not merely find it absent.
    WriteContent("resources/NavMesh/Fixture.navmesh", "not a mesh");
    ASSERT_TRUE(SceneManager::LoadScene("Nav"));
    EXPECT_TRUE(log().ContainsSubstring("NavMeshSurface 'TownMesh': the mesh file " + MeshFile().string() +
                                        " cannot be used (not a navigation mesh file)"));
    NavMeshHit hit;
    // The query still succeeds, which shows that the in-memory bake replaced the unusable file.
    EXPECT_TRUE(NavMesh::SamplePosition({12, 3.5f, 0}, hit, 1.f, NavMesh::AllAreas));
    EXPECT_TRUE(log().ContainsSubstring("NavMeshSurface 'TownMesh': baked in memory"));
}

TEST_F(NavBakeTest, AMeshStandingAwayFromWhereItWasBakedWarnsOnce) {
    NavMeshBakeTool::Run(false);
    ASSERT_TRUE(SceneManager::LoadScene("Nav"));
    GameObject* town = GameObject::Find("TownMesh");
    // The surface is switched off while it moves, so that switching it on again makes it take up
    // its mesh at a position that differs from the baked one.
    town->SetActive(false);
    town->transform()->SetPosition({5, 0, 0});
    town->SetActive(true);
    NavMeshHit hit;
    // The mesh stays in world space where it was baked.
    EXPECT_TRUE(NavMesh::SamplePosition({-19, 0, 0}, hit, 1.f, NavMesh::AllAreas));
    // A second query follows so that a warning repeated on each query would raise the count above
    // 1.
    EXPECT_TRUE(NavMesh::SamplePosition({-18, 0, 0}, hit, 1.f, NavMesh::AllAreas));
    int warnings = 0;
    // Matching lines are counted because a plain substring search could not tell one warning from
    // several.
    for (auto& l : log().Lines())
        warnings += l.text.find("NavMeshSurface 'TownMesh': the mesh lies where it was baked") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

/*
 * Checks the town's navigation mesh through command-line runs, reading exit codes and output text.
 * The first test takes the shipped content as it is: the mesh must be current and a short town run
 * must use it without baking. The second works on a copy and takes it through stale, missing,
 * baked in memory and finally baked to disk. Its steps build on one another, so their order
 * matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/EngineFixture.h"
#include "support/GameRun.h"

namespace fs = std::filesystem;
using testing_support::Quote;
using testing_support::RunGame;

namespace {

// The test edits the scene and deletes the mesh, so it works on a copy inside the temporary folder
// and leaves the real content untouched.
fs::path CopyContent(const fs::path& into) {
    fs::path dst = into / "content";
    fs::copy(CAT_CONTENT_DIR, dst, fs::copy_options::recursive);
    return dst;
}

std::string TownRun(const fs::path& content, const fs::path& data) {
    std::string args = "--headless --scene BaseScene --frames 120 --log-level info --data-dir " + Quote(data.string());
    // An empty path leaves the option out, and the run then uses its default content.
    if (!content.empty()) args += " --content " + Quote(content.string());
    return RunGame(args).output;
}

}  // namespace

TEST(TownNavMesh, ShippedMeshIsCurrentAndServesWithoutABake) {
    auto check = RunGame("--bake-navmesh --check");
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_NE(check.output.find("navmesh current: NavMesh/Town"), std::string::npos) << check.output;

    testing_support::TempFolder data;
    std::string out = TownRun({}, data.path());
    EXPECT_NE(out.find("state=GamePlay"), std::string::npos) << out;
    EXPECT_NE(out.find(" cats=10 area=0"), std::string::npos) << out;
    EXPECT_NE(out.find(" nav=2:"), std::string::npos) << out;  // the town's mesh and the area's
    // These two messages would show that the mesh was built at start or its file not found; cats
    // on their area alone would not reveal that.
    EXPECT_EQ(out.find("baked in memory"), std::string::npos) << out;
    EXPECT_EQ(out.find("no mesh file"), std::string::npos) << out;
}

TEST(TownNavMesh, MovedBuildingMakesTheTownMeshStaleAndAMissingFileIsBakedInMemory) {
    testing_support::TempFolder tmp;
    fs::path content = CopyContent(tmp.path());
    fs::path scene = content / "scenes/BaseScene.json";
    std::string text;
    {
        // The block closes the reader before the same file is written again below.
        std::ifstream in(scene);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string house = R"("name": "House", "layer": "Ground", "position": [12, 2, 8])";
    auto at = text.find(house);
    // The search needs the exact text of the scene file. If the house is moved or the JSON laid
    // out differently, the test stops here and does not check an unedited scene.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, house.size(), R"("name": "House", "layer": "Ground", "position": [14, 2, 8])");
    // The unnamed stream is closed at the end of the statement, so the whole text is on disk
    // before the next run reads it.
    std::ofstream(scene) << text;
    auto stale = RunGame("--bake-navmesh --check --content " + Quote(content.string()));
    EXPECT_EQ(stale.exitCode, 1);
    EXPECT_NE(stale.output.find("navmesh stale: NavMesh/Town"), std::string::npos) << stale.output;

    fs::path file = content / "resources/NavMesh/Town.navmesh";
    fs::remove(file);
    auto missing = RunGame("--bake-navmesh --check --content " + Quote(content.string()));
    // Stale and missing both exit with 1, so the message on the next line has to tell them apart.
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("navmesh missing: NavMesh/Town"), std::string::npos) << missing.output;

    testing_support::TempFolder data;
    // Without its file the run must still reach GamePlay with ten cats; it reports the missing
    // path and serves a mesh made in memory.
    std::string out = TownRun(content, data.path());
    EXPECT_NE(out.find("NavMeshSurface 'NavMesh': no mesh file " + file.string()), std::string::npos) << out;
    EXPECT_NE(out.find("state=GamePlay"), std::string::npos) << out;
    EXPECT_NE(out.find(" cats=10 area=0"), std::string::npos) << out;
    EXPECT_NE(out.find(" nav=2:"), std::string::npos) << out;  // the town's mesh and the area's

    // Baking writes the file, and the check agrees with it afterwards.
    auto bake = RunGame("--bake-navmesh --content " + Quote(content.string()));
    EXPECT_EQ(bake.exitCode, 0) << bake.output;
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(RunGame("--bake-navmesh --check --content " + Quote(content.string())).exitCode, 0);
}

// Draws a fixture scene in a window under a virtual X server and reads the frame back by pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/math/Matrix4x4.h"
#include "engine/render/PngReader.h"
#include "engine/window/GameWindow.h"
#include "support/EngineFixture.h"
#include "support/GameRun.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Quote;

// Used for the window, the game's screen and the expected picture size. Pixel positions written
// into the tests assume these values.
constexpr int kW = 320, kH = 240;

// The camera of the fixture: at (0, 3, -6) looking down at the origin.
const engine::Vector3 kEye{0, 3, -6};
// atan2(3, 6) is about 26.57 degrees, the downward tilt that makes a camera 3 up and 6 back look
// straight at the origin.
const float kPitch = std::atan2(3.f, 6.f) * engine::Mathf::Rad2Deg;

// The scene gives each test its own objects to sample, placed so the probes land on known colours.
// PITCH is a placeholder filled in before the file is written. The culling mask -17 has all bits
// set except bit 4 (value 16), and the objects on the Water layer are the ones expected to be
// missing; they are pure green so a leak stands out.
const char* kScene = R"({ "objects": [
  { "name": "Main Camera", "tag": "MainCamera", "position": [0, 3, -6], "rotation": [PITCH, 0, 0],
    "components": [ { "type": "Camera", "cullingMask": -17 } ] },
  { "name": "Sun", "rotation": [90, 0, 0],
    "components": [ { "type": "Light", "intensity": 0.8, "ambient": [0.3, 0.3, 0.3, 1] } ] },
  { "name": "Floor", "components": [ { "type": "MeshRenderer", "primitive": "Plane", "color": "#808080" },
                                     { "type": "BoxCollider", "center": [0, -0.05, 0], "size": [10, 0.1, 10] } ] },
  { "name": "Player", "tag": "Player", "position": [2, 1.2, 1.5],
    "components": [ { "type": "MeshRenderer", "primitive": "Sphere", "color": "#FFFFFF" } ] },
  { "name": "Red Box", "position": [0, 0.5, 0], "components": [ { "type": "MeshRenderer", "color": "#FF0000" } ] },
  { "name": "Textured Quad", "position": [-2.5, 0.01, -2.5], "rotation": [90, 0, 0],
    "components": [ { "type": "MeshRenderer", "primitive": "Quad", "size": [1.2, 1.2, 1], "material": "@Materials/Checker" } ] },
  { "name": "World Sprite", "position": [-2.6, 0.02, -0.6], "rotation": [90, 0, 0], "scale": [15, 15, 1],
    "components": [ { "type": "SpriteRenderer", "sprite": "@Sprites/checker", "color": [1, 0.5, 1, 1] } ] },
  { "name": "No Sprite", "position": [-2.5, 0.02, 1], "rotation": [90, 0, 0],
    "components": [ { "type": "SpriteRenderer", "color": "#FF00FF" } ] },
  { "name": "Hidden Box", "layer": "Water", "position": [-2, 0.5, 0],
    "components": [ { "type": "MeshRenderer", "color": "#00FF00" } ] },
  { "name": "Sign", "position": [-0.9, 0.5, -3],
    "components": [ { "type": "WorldText", "text": "HELLO", "color": "#FFFF00", "fontSize": 0.4 } ] },
  { "name": "Hidden Sign", "layer": "Water", "position": [-1.7, 1.2, -3],
    "components": [ { "type": "WorldText", "text": "HIDDEN", "color": "#00FF00", "fontSize": 0.4 } ] },
  { "name": "Panel", "layer": "UI", "position": [0.9, 0.5, -3], "scale": [0.01, 0.01, 0.01],
    "components": [ { "type": "RectTransform", "sizeDelta": [120, 40] }, { "type": "Canvas", "renderMode": "WorldSpace" },
                    { "type": "Image", "color": "#0080FF" } ],
    "children": [
      { "name": "Fill", "layer": "UI", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          { "type": "Image", "color": "#FF8000", "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.5 } ] },
      { "name": "Value", "layer": "UI", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          { "type": "Text", "text": "42", "fontSize": 30, "alignment": "MiddleCenter", "color": "#FFFFFF" } ] } ] },
  { "name": "Hidden Panel", "layer": "Water", "position": [1.7, 1.2, -3],
    "components": [ { "type": "RectTransform", "sizeDelta": [0.8, 0.3] }, { "type": "Canvas", "renderMode": "WorldSpace" },
                    { "type": "Image", "color": "#00FF00" } ] },
  { "name": "Line", "components": [ { "type": "LineRenderer", "positions": [[-1.2, 0.3, -3.6], [0, 0.3, -3.6], [1.2, 0.3, -3.6]],
      "startWidth": 0.1, "endWidth": 0.4, "startColor": "#FF0000", "endColor": "#0000FF" } ] },
  { "name": "Sparks", "position": [-0.8, 0.4, -1.8],
    "components": [ { "type": "ParticleSystem", "playOnAwake": true, "startSpeed": 0, "startSize": 0.4, "startLifetime": 5,
                      "rateOverTime": 0, "bursts": [ { "time": 0, "count": 1 } ], "startColor": "#00FF80" } ] },
  { "name": "Behind The Box", "position": [0, 0.5, 1.2],
    "components": [ { "type": "RectTransform", "sizeDelta": [3, 0.3] }, { "type": "Canvas", "renderMode": "WorldSpace" },
                    { "type": "Image", "color": "#8000FF" } ] },
  { "name": "Canvas", "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ],
    "children": [
      { "name": "Half Bar", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
            "anchoredPosition": [10, 200], "sizeDelta": [100, 20] },
          { "type": "Image", "color": "#0000FF", "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.5 } ] },
      { "name": "Quarter", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
            "anchoredPosition": [130, 170], "sizeDelta": [60, 60] },
          { "type": "Image", "color": "#FFFF00", "imageType": "Filled", "fillMethod": "Radial360", "fillOrigin": 0,
            "fillClockwise": true, "fillAmount": 0.25 } ] },
      { "name": "Label", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
            "anchoredPosition": [200, 180], "sizeDelta": [110, 40] },
          { "type": "Text", "text": "Hi <color=#FF00FF>there</color>", "fontSize": 24, "color": "#000000" } ] },
      { "name": "Mask", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
            "anchoredPosition": [10, 130], "sizeDelta": [50, 30] },
          { "type": "RectMask2D" } ],
        "children": [ { "name": "Wide", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
            "anchoredPosition": [0, 0], "sizeDelta": [150, 30] },
          { "type": "Image", "color": "#FF00FF" } ] } ] },
      { "name": "Picture", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
            "anchoredPosition": [260, 120], "sizeDelta": [40, 40] },
          { "type": "Image", "sprite": "@Sprites/checker" } ] },
      { "name": "Broken Picture", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
            "anchoredPosition": [260, 70], "sizeDelta": [40, 40] },
          { "type": "Image", "sprite": "@Sprites/broken", "color": "#FF8000" } ] } ] } ] })";

// Red, green and blue of one pixel, each 0 to 255; the alpha byte is dropped.
struct Px {
    int r, g, b;
};

// Runs the game once for the whole suite and lets each test examine the same saved frame. The
// suite set-up writes a content folder, starts the game on it and loads the screenshot; the tests
// then only read. Positions come either from screen coordinates with the origin at the bottom
// left, or from world points passed through a copy of the camera's projection, which must agree
// with the camera in the scene text.
class RenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Leaves the three pointers null when windows cannot be opened; SetUp makes the same check
        // and skips before touching them.
        if (!testing_support::WindowRunsUnavailable().empty()) return;
        dir_ = new testing_support::TempFolder;
        fs::path content = dir_->path() / "content";
        fs::create_directories(content / "scenes");
        fs::create_directories(content / "resources" / "Sprites");
        fs::create_directories(content / "resources" / "Textures");
        fs::create_directories(content / "resources" / "Materials");
        // Offset by half a turn: the picture's halves swap.
        std::ofstream(content / "resources" / "Materials" / "Checker.json")
            << R"({"shader": "Lit", "mainTexture": "@Textures/checker", "mainTextureOffset": [0, 0.5]})";
        fs::copy_file(fs::path(CAT_CONTENT_DIR) / "layers.json", content / "layers.json");
        std::string scene = kScene;
        // Overwrites the five letters of the placeholder with the number, since the scene file
        // must hold plain JSON.
        scene.replace(scene.find("PITCH"), 5, std::to_string(kPitch));
        std::ofstream(content / "scenes" / "RenderFixture.json") << scene;
        // 8x8: cyan on the top half, black below.
        std::vector<unsigned char> px(8 * 8 * 4, 255);
        // Row 0 is the top of the picture, so rows 4 to 7 are the lower half, turned black.
        for (int y = 4; y < 8; ++y)
            for (int x = 0; x < 8; ++x) px[size_t(y * 8 + x) * 4] = px[size_t(y * 8 + x) * 4 + 1] = px[size_t(y * 8 + x) * 4 + 2] = 0;
        // Clearing red alone turns white into (0, 255, 255), the cyan of the upper half.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x) px[size_t(y * 8 + x) * 4] = 0;
        // The same picture is saved twice because the sprites and the material refer to it in
        // different folders.
        engine::WritePng(content / "resources" / "Sprites" / "checker.png", 8, 8, px.data());
        engine::WritePng(content / "resources" / "Textures" / "checker.png", 8, 8, px.data());
        // Opens with the first bytes of a PNG signature and then breaks off, so the file exists
        // but cannot be decoded.
        std::ofstream(content / "resources" / "Sprites" / "broken.png") << "\x89PNG but not really";
        auto shot = dir_->path() / "frame.png";
        // The run ends by itself after three frames. Its exit code and output are kept for SetUp
        // and for the test of the broken picture.
        run_ = new testing_support::GameRun(testing_support::RunGameInWindow(
            std::to_string(kW) + "x" + std::to_string(kH),
            "--frames 3 --screen " + std::to_string(kW) + "x" + std::to_string(kH) + " --content " +
                Quote(content.string()) + " --scene RenderFixture --data-dir " + Quote((dir_->path() / "data").string()) +
                " --screenshot " + Quote(shot.string())));
        frame_ = new engine::Picture;
        std::string error;
        engine::ReadPng(shot, *frame_, error);
    }
    static void TearDownTestSuite() {
        // Deleting null is harmless, which covers a suite that was skipped. The pointers are
        // cleared afterwards so that nothing refers to freed objects.
        delete run_;
        delete frame_;
        delete dir_;
        run_ = nullptr;
        frame_ = nullptr;
        dir_ = nullptr;
    }
    void SetUp() override {
        if (auto why = testing_support::WindowRunsUnavailable(); !why.empty()) GTEST_SKIP() << why;
        ASSERT_EQ(run_->exitCode, 0) << run_->output;
        // The size checks protect At, which computes offsets from kW and kH without testing them
        // against the picture.
        ASSERT_EQ(frame_->width, kW) << run_->output;
        ASSERT_EQ(frame_->height, kH);
    }
    // A pixel by screen coordinates with the origin at the bottom left.
    static Px At(int x, int y) {
        // Picture rows run from the top, so y is flipped: At(30, 210) reads row 240 - 1 - 210 =
        // 29, at byte (29 * 320 + 30) * 4 = 37240. The caller must keep x within 0 to 319 and y
        // within 0 to 239.
        const unsigned char* p = &frame_->rgba[(size_t(kH - 1 - y) * kW + size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    // Where a world point lands on the screen (origin bottom left).
    static engine::Vector2 Project(engine::Vector3 world) {
        // Rebuilds the fixture camera's view. The scene sets no field of view or clip distances,
        // so the 60 degrees, 0.3 and 1000 here have to match what the game uses by default, or
        // world probes miss their objects.
        auto view = engine::Matrix4x4::View(kEye, engine::Quaternion::Euler(kPitch, 0, 0));
        auto proj = engine::Matrix4x4::Perspective(60.f, float(kW) / float(kH), 0.3f, 1000.f);
        engine::Vector3 ndc = (proj * view).MultiplyPoint(world);
        // Maps -1..1 to pixels: the origin, which the camera looks at, has ndc (0, 0) and lands on
        // (160, 120).
        return {(ndc.x + 1) * 0.5f * kW, (ndc.y + 1) * 0.5f * kH};
    }
    static Px AtWorld(engine::Vector3 world) {
        auto s = Project(world);
        return At(int(s.x), int(s.y));
    }
    // Counts the pixels that satisfy the test, with x1 and y1 left out. The rectangle must lie
    // inside the picture, as At does no clipping.
    static int CountIn(int x0, int y0, int x1, int y1, bool (*fits)(Px)) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += fits(At(x, y));
        return n;
    }

    static testing_support::TempFolder* dir_;
    static testing_support::GameRun* run_;
    static engine::Picture* frame_;
};

testing_support::TempFolder* RenderTest::dir_ = nullptr;
testing_support::GameRun* RenderTest::run_ = nullptr;
engine::Picture* RenderTest::frame_ = nullptr;

TEST_F(RenderTest, TheRedBoxIsLitFromAboveOnItsGreyFloor) {
    // The box is one unit wide and centred at height 0.5, so these points are the middle of its
    // top and of the side facing the camera.
    Px top = AtWorld({0, 1, 0}), front = AtWorld({0, 0.5f, -0.5f});
    EXPECT_GT(top.r, 200) << "the lit top";
    EXPECT_LT(top.g, 20);
    EXPECT_LT(top.b, 20);
    EXPECT_GT(front.r, 40) << "the side away from the light keeps the ambient";
    EXPECT_LT(front.g, 20);
    EXPECT_GT(top.r, front.r + 60) << "lit face brighter than the far one";
    Px floor = AtWorld({2.5f, 0, -1});
    EXPECT_NEAR(floor.r, floor.g, 2);
    EXPECT_NEAR(floor.r, floor.b, 2);
    // #808080 is 128 per channel, and 128 * (0.3 + 0.8) = 140.8, cut to 140.
    EXPECT_NEAR(floor.r, int(128 * 1.1f), 6) << "grey times ambient 0.3 plus light 0.8";
}

TEST_F(RenderTest, APlayerInTheAirCastsABlobShadowOnTheGroundBelow) {
    // The first point is on the floor straight below the player at (2, 1.2, 1.5); the second is
    // open floor at the same depth.
    Px shadow = AtWorld({2, 0, 1.5f}), floor = AtWorld({-2.5f, 0, 1.5f});
    EXPECT_NEAR(shadow.r, shadow.b, 3) << "a grey shadow";
    EXPECT_LT(shadow.r, floor.r - 25) << "darker than the lit floor beside it";
}

TEST_F(RenderTest, AMaterialsMainTextureIsDrawnWithItsOffset) {
    // The quad is 1.2 deep around z = -2.5, so points 0.3 either side of that fall in the middle
    // of each half.
    Px nearHalf = AtWorld({-2.5f, 0.01f, -2.8f}), farHalf = AtWorld({-2.5f, 0.01f, -2.2f});
    EXPECT_LT(nearHalf.r, 40);
    EXPECT_GT(nearHalf.g, 200);
    EXPECT_GT(nearHalf.b, 200) << "the cyan half, moved to the near side by the offset";
    EXPECT_LT(farHalf.r + farHalf.g + farHalf.b, 60) << "the black half";
}

// Flat on the floor: the picture's top half lies away from the camera, tinted, unlit.
TEST_F(RenderTest, ASpriteRendererIsItsPictureTimesItsColourUnlitInTheScene) {
    // Points 0.3 either side of the sprite's centre at z = -0.6, one in each half of the picture.
    Px farHalf = AtWorld({-2.6f, 0.02f, -0.3f}), nearHalf = AtWorld({-2.6f, 0.02f, -0.9f});
    EXPECT_LT(farHalf.r, 20);
    // Cyan (0, 255, 255) times (1, 0.5, 1) is (0, 127.5, 255); scene lighting would shift these
    // values.
    EXPECT_NEAR(farHalf.g, 128, 4) << "cyan times the half-green colour, not lit";
    EXPECT_GT(farHalf.b, 245);
    EXPECT_LT(nearHalf.r + nearHalf.g + nearHalf.b, 30) << "the black half";
    Px bare = AtWorld({-2.5f, 0.02f, 1});
    // The renderer's own colour is magenta, with red 255 and green 0, so nearly equal channels
    // mean the grey floor shows through.
    EXPECT_NEAR(bare.r, bare.g, 3) << "a sprite renderer without a sprite draws nothing over the floor";
}

TEST_F(RenderTest, ALayerLeftOutOfTheCullingMaskIsNotDrawn) {
    // A box, a world text and a world-space canvas on that layer, all green.
    Px hidden = AtWorld({-2, 0.5f, 0});
    EXPECT_FALSE(hidden.g > 150 && hidden.r < 80) << "the box on the culled layer";
    // Scans the whole frame. The low red and blue limits keep yellow, cyan and the green-blue
    // particle (blue 128) from counting as leaks.
    EXPECT_EQ(CountIn(0, 0, kW, kH, [](Px p) { return p.g > 200 && p.r < 60 && p.b < 60; }), 0);
}

TEST_F(RenderTest, AWorldTextIsDrawnInTheSceneCentredOnItsObject) {
    // The unary plus where this is passed on turns the lambda into the plain function pointer
    // CountIn takes.
    auto yellow = [](Px p) { return p.r > 200 && p.g > 200 && p.b < 60; };
    auto c = Project({-0.9f, 0.5f, -3});
    int cx = int(c.x), cy = int(c.y);
    // "HELLO" in 0.4 m lines is about 70 pixels wide here and 22 high.
    int left = CountIn(cx - 45, cy - 14, cx, cy + 14, +yellow), right = CountIn(cx, cy - 14, cx + 45, cy + 14, +yellow);
    EXPECT_GT(left, 25) << "glyphs left of the object";
    EXPECT_GT(right, 25) << "and right of it";
    // With glyphs about 22 pixels high, the line reaches some 11 above its centre, so a strip
    // starting at 16 must be empty.
    EXPECT_EQ(CountIn(cx - 45, cy + 16, cx + 45, cy + 30, +yellow), 0) << "one line, centred on the object";
}

TEST_F(RenderTest, AWorldSpaceCanvasIsDrawnInTheSceneWithItsImagesAndText) {
    // The fill is (255, 128, 0) and the background (0, 128, 255). Green is the same in both, so
    // red and blue tell them apart.
    auto orange = [](Px p) { return p.r > 220 && p.g > 100 && p.g < 160 && p.b < 40; };
    auto azure = [](Px p) { return p.r < 40 && p.g > 100 && p.g < 160 && p.b > 220; };
    // At scale 0.01 the panel is 1.2 wide and spans x from 0.3 to 1.5. Half filled, orange ends at
    // 0.9; the probes at 0.4 and 1.4 sit near the outer edges, clear of the text.
    EXPECT_TRUE(orange(AtWorld({0.9f - 0.5f, 0.5f, -3}))) << "the left half, filled";
    EXPECT_TRUE(azure(AtWorld({0.9f + 0.5f, 0.5f, -3}))) << "the right half shows the background";
    auto c = Project({0.9f, 0.5f, -3});
    // The searched area straddles both background colours, but neither has all three channels
    // above 200, so what counts here is the text.
    int white = CountIn(int(c.x) - 15, int(c.y) - 10, int(c.x) + 15, int(c.y) + 10,
                        [](Px p) { return p.r > 200 && p.g > 200 && p.b > 200; });
    EXPECT_GT(white, 15) << "the white value text in its middle";
}

TEST_F(RenderTest, AWorldLabelIsHiddenBehindNearerObjects) {
    auto violet = [](Px p) { return p.r > 100 && p.r < 150 && p.g < 30 && p.b > 220; };
    // The label is 3 wide at z = 1.2, behind a box that covers x from -0.5 to 0.5. Probes at -1.2
    // and 1.2 pass beside the box; the one at 0 meets it.
    EXPECT_TRUE(violet(AtWorld({-1.2f, 0.5f, 1.2f})));
    EXPECT_TRUE(violet(AtWorld({1.2f, 0.5f, 1.2f})));
    Px middle = AtWorld({0, 0.5f, 1.2f});
    EXPECT_FALSE(violet(middle)) << "the red box stands before it";
    EXPECT_GT(middle.r, middle.b);
}

TEST_F(RenderTest, ALineIsAStripOfItsWidthsAndColoursAlongIt) {
    // Counts matching pixels in a column of 41 centred on the point, as a measure of the line's
    // height on screen.
    auto thickness = [](int x, int y, auto fits) {
        int n = 0;
        for (int dy = -20; dy <= 20; ++dy) n += fits(At(x, y + dy));
        return n;
    };
    // Compares red with blue instead of testing for a pure colour, because the line is already
    // blending at the probe: 0.1 into a length of 2.4 is about 4 percent towards blue.
    auto reddish = [](Px p) { return p.r > p.b + 60 && p.r > 120 && p.g < 60; };
    auto bluish = [](Px p) { return p.b > p.r + 60 && p.b > 120 && p.g < 60; };
    auto start = Project({-1.1f, 0.3f, -3.6f}), end = Project({1.1f, 0.3f, -3.6f}), middle = Project({0, 0.3f, -3.6f});
    int thin = thickness(int(start.x), int(start.y), reddish), thick = thickness(int(end.x), int(end.y), bluish);
    EXPECT_GE(thin, 3) << "red at its start";
    EXPECT_GE(thick, 12) << "blue at its end";
    // The width grows from 0.1 to 0.4, so at the probes it is about 0.11 and 0.39. That ratio of
    // over three leaves room for rounding to whole pixels.
    EXPECT_GT(thick, thin * 2) << "wider at the end";
    Px mid = At(int(middle.x), int(middle.y));
    EXPECT_GT(mid.r, 60);
    EXPECT_GT(mid.b, 60) << "half way from red to blue through the middle point";
}

TEST_F(RenderTest, AParticleIsADiscOfItsSizeAndColourFacingTheCamera) {
    // The burst emits one particle with start speed 0, so it is looked for at the emitter's own
    // position.
    auto c = Project({-0.8f, 0.4f, -1.8f});
    Px centre = At(int(c.x), int(c.y));
    EXPECT_LT(centre.r, 40);
    EXPECT_GT(centre.g, 230);
    EXPECT_NEAR(centre.b, 128, 20);
    // 0.4 m across, about 17 pixels at its distance: not beyond 12 pixels from its centre.
    auto spark = [](Px p) { return p.g > 200 && p.r < 60; };
    // A disc 17 pixels across covers about 227 pixels, so 80 allows for blended edges yet rules
    // out a mere dot.
    EXPECT_GT(CountIn(int(c.x) - 12, int(c.y) - 12, int(c.x) + 12, int(c.y) + 12, +spark), 80);
    // Twelve pixels out is beyond the radius of about 8.5, to the right here and above in the next
    // check.
    EXPECT_FALSE(spark(At(int(c.x) + 12, int(c.y))));
    EXPECT_FALSE(spark(At(int(c.x), int(c.y) + 12)));
}

TEST_F(RenderTest, FilledImagesShowTheirFraction) {
    auto blue = [](Px p) { return p.b > 200 && p.r < 40 && p.g < 40; };
    // The bar covers x from 10 to 110, so half of it ends at 60; the probes at 30 and 90 lie well
    // to each side.
    EXPECT_TRUE(blue(At(30, 210))) << "left half of the bar";
    EXPECT_FALSE(blue(At(90, 210))) << "right half stays empty";
    auto yellow = [](Px p) { return p.r > 200 && p.g > 200 && p.b < 40; };
    // The square spans 130 to 190 by 170 to 230 with its centre at (160, 200). Each probe is 15
    // pixels from the centre on both axes, one per quarter.
    EXPECT_TRUE(yellow(At(145, 185))) << "clockwise from the bottom: the lower left quarter";
    EXPECT_FALSE(yellow(At(175, 215))) << "upper right";
    EXPECT_FALSE(yellow(At(145, 215))) << "upper left";
    EXPECT_FALSE(yellow(At(175, 185))) << "lower right";
}

TEST_F(RenderTest, TextDrawsGlyphsInItsRectangleWithColourTags) {
    // The area is the label's own rectangle, 110 by 40 from (200, 180), so glyphs drawn elsewhere
    // would not count.
    int dark = CountIn(200, 180, 310, 220, [](Px p) { return p.r < 60 && p.g < 60 && p.b < 60; });
    int tagged = CountIn(200, 180, 310, 220, [](Px p) { return p.r > 180 && p.b > 180 && p.g < 60; });
    EXPECT_GT(dark, 20) << "black glyphs of the plain words";
    EXPECT_GT(tagged, 20) << "magenta glyphs inside the colour tag";
}

TEST_F(RenderTest, AMaskCutsItsChildAtItsRectangle) {
    auto magenta = [](Px p) { return p.r > 200 && p.b > 200 && p.g < 40; };
    EXPECT_TRUE(magenta(At(30, 145)));
    // The child reaches from x = 10 to 160 but the mask ends at 60, so x = 100 would be magenta if
    // the child were not cut.
    EXPECT_FALSE(magenta(At(100, 145))) << "outside the mask";
}

TEST_F(RenderTest, ASpriteIsDrawnAsItsPicture) {
    // The image covers y from 120 to 160, so its halves meet at 140 and the probes fall one on
    // each side.
    Px upper = At(280, 150), lower = At(280, 128);
    EXPECT_LT(upper.r, 40);
    EXPECT_GT(upper.g, 200);
    EXPECT_GT(upper.b, 200) << "cyan top half";
    EXPECT_LT(lower.r + lower.g + lower.b, 60) << "black bottom half";
}

TEST_F(RenderTest, ABrokenPictureIsReportedAndItsImageDrawnInItsColour) {
    // The message must name the full path of the file, so the content folder's location is built
    // in here.
    EXPECT_NE(run_->output.find("Picture " + (dir_->path() / "content" / "resources" / "Sprites" / "broken.png").string() +
                                " could not be read"),
              std::string::npos)
        << run_->output;
    // The centre of the 40 by 40 image at (260, 70). With no usable picture it should be plain
    // #FF8000, which is (255, 128, 0).
    Px p = At(280, 90);
    EXPECT_GT(p.r, 240);
    EXPECT_NEAR(p.g, 128, 3);
    EXPECT_LT(p.b, 10);
}

}  // namespace

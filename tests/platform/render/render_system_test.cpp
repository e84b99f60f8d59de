/*
 * Draws small scenes on the fixture's 320 × 240 virtual screen and checks the pixels, the draw
 * statistics and the log lines that result. Tests place a camera, meshes and a light, then ask for
 * a picture through Frame, DrawFrame, Screenshot or RenderPortrait; a plain engine step draws
 * nothing when headless unless that is turned on. Sample points are counted from the lower left
 * and colours run from 0 to 255. One test replaces the GL context with a dead one and so runs
 * without the fixture, and a parameterised suite at the end checks the ways a renderer can leave
 * the picture.
 */
#include "platform/render/render_system.h"

#include <filesystem>
#include <ostream>

#include "../assets/asset_fixture.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/prefab.h"
#include "platform/core/log.h"
#include "platform/render/gl_context.h"
#include "render_fixture.h"

namespace bf::testing {
namespace {

// Compares channels by ratio, so a lit and shaded red still passes while grey or the blue
// background fails. A background of {0.1, 0.2, 0.6} has red at about 25 and already fails the
// first test.
bool IsRed(const Color& c) { return c.r > 100 && c.r > 2.5f * c.g && c.r > 2.5f * c.b; }

class RenderSystemTest : public RenderTest {};

TEST_F(RenderSystemTest, RedCubeInFrontOfTheCameraShowsRedInTheCentreOfTheScreenshot) {
  AddCamera({0, 0, 0}, {0, 0, 5}, {0.1f, 0.2f, 0.6f, 1});
  AddMesh("cube", {0, 0, 5}, {1, 0, 0, 1});
  AddSun({50, 30, 0});
  engine().Step(1.0f / 60);

  // The picture goes through a file and back, so the PNG writer and reader are checked together
  // with the drawing.
  const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "red_cube.png";
  ASSERT_TRUE(Screenshot(file.string()));
  RgbaImage shot;
  std::string error;
  ASSERT_TRUE(LoadPng(file.string(), shot, &error)) << error;
  EXPECT_EQ(shot.width, 320);
  EXPECT_EQ(shot.height, 240);
  EXPECT_TRUE(IsRed(MeanAround(shot, 160, 120))) << "centre is not red";
  const Color corner = MeanAround(shot, 5, 5);
  EXPECT_NEAR(corner.b, 0.6f * 255, 3) << "the corner shows the camera's background";
  EXPECT_NEAR(corner.r, 0.1f * 255, 3);
  std::filesystem::remove(file);
}

TEST_F(RenderSystemTest, UnlitMaterialKeepsItsOwnColourWhateverTheLight) {
  AddCamera({0, 0, 0}, {0, 0, 5});
  MeshRenderer* cube = AddMesh("cube", {0, 0, 5}, {0.2f, 0.8f, 0.4f, 1});
  cube->material.unlit = true;
  // Strong light from straight above would change a lit material a lot; the unlit one must still
  // give 51, 204, 102, its own colour times 255.
  AddSun({90, 0, 0})->intensity = 3.0f;
  const Color c = MeanAround(Frame(), 160, 120);
  EXPECT_NEAR(c.r, 0.2f * 255, 3);
  EXPECT_NEAR(c.g, 0.8f * 255, 3);
  EXPECT_NEAR(c.b, 0.4f * 255, 3);
}

TEST_F(RenderSystemTest, TransparentMaterialLetsTheObjectBehindShowThrough) {
  AddCamera({0, 0, 0}, {0, 0, 5});
  // Scaled by 3 and farther away, the red cube lies behind the whole of the sampled spot.
  MeshRenderer* back = AddMesh("cube", {0, 0, 8}, {1, 0, 0, 1}, Vector3(3));
  back->material.unlit = true;
  MeshRenderer* front = AddMesh("cube", {0, 0, 4}, {0, 0, 1, 0.5f});
  front->material.unlit = true;
  front->material.transparent = true;
  // Half-transparent blue over opaque red leaves half of each: 0.5 * 255 is about 127 in both
  // channels.
  const Color c = MeanAround(Frame(), 160, 120);
  EXPECT_NEAR(c.r, 127, 6);
  EXPECT_NEAR(c.b, 127, 6);
}

TEST_F(RenderSystemTest, ShadowDarkensTheGroundBehindACubeUnderTheLight) {
  Camera* camera = AddCamera({0, 14, -6}, {0, 0, 2});
  AddMesh("plane", {0, 0, 0}, {0.8f, 0.8f, 0.8f, 1}, Vector3(3));
  AddMesh("cube", {0, 1, 0}, {0.9f, 0.3f, 0.2f, 1}, Vector3(2));
  // The light falls from the left at 50°, so the cube's shadow lies on the ground at x from 1
  // to 2.7, in plain view of the camera.
  DirectionalLight* sun = AddSun({50, 90, 0});
  // World points are projected to the screen so that the samples stay right if the camera is
  // moved. The first lies inside the shadow, 1.9 being between 1 and 2.7; the second is on the
  // other side of the cube, in the light.
  const Vector3 shadowed = camera->WorldToScreenPoint({1.9f, 0, 0});
  const Vector3 open = camera->WorldToScreenPoint({-3.5f, 0, 0});

  struct Case {
    bool shadows;
    bool darker;
  };
  // The second case is the control: with shadows off both spots must match within 5%, which proves
  // that the darkness in the first case comes from the shadow and not from shading or angle.
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    sun->shadows = c.shadows;
    const RgbaImage frame = Frame();
    const Color behind = MeanAround(frame, static_cast<int>(shadowed.x), static_cast<int>(shadowed.y));
    const Color lit = MeanAround(frame, static_cast<int>(open.x), static_cast<int>(open.y));
    SCOPED_TRACE(c.shadows ? "with shadows" : "without shadows");
    if (c.darker)
      EXPECT_LT(behind.r, lit.r * 0.75f) << "behind " << behind.r << " lit " << lit.r;
    else
      EXPECT_NEAR(behind.r, lit.r, lit.r * 0.05f);
  }
}

TEST_F(RenderSystemTest, TexturesComeFromTheAssetsFolderAndAMissingOneIsDrawnPlainWithOneLogLine) {
  bftest::TempAssets files;
  RgbaImage pixel;
  // A single pixel gives the whole face one colour, so it doesn't matter where on the face the
  // sample falls.
  pixel.width = pixel.height = 1;
  pixel.rgba = {200, 100, 50, 255};
  std::filesystem::create_directories(files.path() / "textures");
  ASSERT_TRUE(WritePng((files.path() / "textures" / "Banner.png").string(), pixel, nullptr));
  // The database is added before the first frame is drawn, so the texture names can be looked up
  // in the temporary folder.
  engine().AddSystem(std::make_unique<AssetDatabase>(files.path()));
  AddCamera({0, 0, 0}, {0, 0, 5});
  MeshRenderer* left = AddMesh("cube", {-1, 0, 5}, {1, 1, 1, 1});
  MeshRenderer* right = AddMesh("cube", {1, 0, 5}, {0, 1, 0, 1});
  left->material.texture = "Banner";
  right->material.texture = "Gone";
  left->material.unlit = right->material.unlit = true;
  Debug::ClearRecent();
  const RgbaImage frame = Frame();
  // A second frame gives a repeated warning the chance to appear; the log must still hold one line
  // at the end.
  Frame();
  // The cubes are centred at z = 5 with sides of 1, so z = 4.5 is the face towards the camera.
  const Vector3 l = Camera::main()->WorldToScreenPoint({-1, 0, 4.5f}), r = Camera::main()->WorldToScreenPoint({1, 0, 4.5f});
  const Color textured = MeanAround(frame, static_cast<int>(l.x), static_cast<int>(l.y), 2);
  EXPECT_NEAR(textured.r, 200, 3);
  EXPECT_NEAR(textured.g, 100, 3);
  EXPECT_NEAR(textured.b, 50, 3);
  // The missing texture leaves the material's own green, not black or a substitute pattern.
  const Color plain = MeanAround(frame, static_cast<int>(r.x), static_cast<int>(r.y), 2);
  EXPECT_GT(plain.g, 250);
  EXPECT_LT(plain.r, 5);
  // The log was cleared just before drawing, so this also shows that the texture that was found
  // logged nothing.
  ASSERT_EQ(Debug::RecentLines().size(), 1u);
  EXPECT_NE(Debug::RecentLines()[0].find("Gone"), std::string::npos);
}

// A unit as the game builds one: a body, a head and a weapon, each a part with a mesh.
GameObject* AddUnit(const Vector3& position) {
  GameObject* unit = CreateGameObject("Knight");
  unit->transform().setPosition(position);
  struct Part {
    const char* name;
    const char* mesh;
    Vector3 offset;
    Vector3 scale;
    Color color;
  };
  const Part parts[] = {{"Body", "capsule", {0, 1, 0}, {0.6f, 0.5f, 0.6f}, {0.2f, 0.4f, 0.9f, 1}},
                        {"Head", "sphere", {0, 1.8f, 0}, {0.4f, 0.4f, 0.4f}, {0.95f, 0.8f, 0.65f, 1}},
                        {"Sword", "box", {0.35f, 1.1f, 0.3f}, {0.08f, 0.08f, 0.9f}, {0.7f, 0.7f, 0.75f, 1}}};
  for (const Part& p : parts) {
    // Each part hangs under the unit and is placed in local coordinates, so moving the unit moves
    // the whole model.
    GameObject* part = CreateGameObject(p.name, &unit->transform());
    part->transform().setLocalPosition(p.offset);
    part->transform().setLocalScale(p.scale);
    auto* r = part->AddComponent<MeshRenderer>();
    r->mesh = p.mesh;
    r->material.color = p.color;
  }
  return unit;
}

// Compares the statistics of a small and a large army. Identical parts must be drawn as instances
// of one batch, so only the instance count may grow with the number of units.
TEST_F(RenderSystemTest, DrawCallsStayTheSameForTenAndAThousandIdenticalUnits) {
  AddCamera({0, 60, -70}, {0, 0, 3});  // the whole army in view
  AddMesh("plane", {0, 0, 0}, {0.5f, 0.7f, 0.3f, 1}, Vector3(10));
  AddSun({50, 30, 0});
  std::vector<RenderStats> runs;
  // Lives outside the loop so the second round adds 990 units to the ten already standing, for
  // 1000 in all.
  int placed = 0;
  for (int target : {10, 1000}) {
    // Fills rows of 40, spaced 1.5 apart. Unit 41 gets column 1 of row 1, so x = 1.5 - 30 = -28.5
    // and z = 1.5 - 15 = -13.5. The row needs the integer division.
    for (; placed < target; ++placed) AddUnit({(placed % 40) * 1.5f - 30.0f, 0, (placed / 40) * 1.5f - 15.0f});
    ASSERT_TRUE(renderer().DrawFrame());
    runs.push_back(renderer().stats());
  }
  EXPECT_EQ(runs[0].drawCalls, runs[1].drawCalls);
  EXPECT_EQ(runs[0].meshBatches, runs[1].meshBatches);
  // Three parts per unit plus the ground plane: 31 instances, then 3001. This holds only while the
  // camera sees every unit, since culled objects aren't counted.
  EXPECT_EQ(runs[0].instances, 10 * 3 + 1);
  EXPECT_EQ(runs[1].instances, 1000 * 3 + 1);
}

TEST_F(RenderSystemTest, WhatTheCameraCannotSeeIsLeftOut) {
  AddCamera({0, 0, 0}, {0, 0, 5});
  AddMesh("cube", {0, 0, 5}, {1, 0, 0, 1});
  AddMesh("cube", {0, 0, -5}, {1, 0, 0, 1});     // behind the camera
  AddMesh("sphere", {40, 0, 5}, {0, 1, 0, 1});   // far off to the side
  AddMesh("sphere", {0, 0, 5000}, {0, 1, 0, 1}); // beyond the far plane
  ASSERT_TRUE(renderer().DrawFrame());
  // Just the cube in front is counted. Culled objects must not leave an empty batch behind either,
  // hence the single batch below.
  EXPECT_EQ(renderer().stats().instances, 1);
  EXPECT_EQ(renderer().stats().meshBatches, 1);
}

// Both cameras look at the same empty space, so the corner shows the background of whichever drew
// last, and that is the one with the greater depth. Swapping the depths rules out that creation
// order decides.
TEST_F(RenderSystemTest, CamerasDrawInDepthOrder) {
  Camera* first = AddCamera({0, 0, 0}, {0, 0, 5}, {1, 0, 0, 1});
  Camera* second = AddCamera({0, 0, 0}, {0, 0, 5}, {0, 0, 1, 1});
  struct Case {
    int firstDepth, secondDepth;
    bool blueWins;
  };
  for (const Case c : {Case{0, 1, true}, Case{1, 0, false}}) {
    first->depth = c.firstDepth;
    second->depth = c.secondDepth;
    // Samples a square of 3 × 3 pixels around (2, 2), which stays within the screen.
    const Color corner = MeanAround(Frame(), 2, 2, 1);
    EXPECT_EQ(corner.b > 200, c.blueWins);
    EXPECT_EQ(corner.r > 200, !c.blueWins);
  }
}

TEST_F(RenderSystemTest, AFrameWithoutACameraIsClearedAndStillShowsTheInterface) {
  UiDrawList ui;
  UiQuad quad;
  // Spans x from 100 to 220 and y from 80 to 160, so (160, 120) is its middle and (20, 20) lies
  // outside.
  quad.rect = {100, 80, 120, 80};
  quad.color = {0, 1, 0, 1};
  ui.quads.push_back(quad);
  // The source is asked for the list when a frame is drawn and hands out a pointer to it, so ui
  // must be alive at every draw.
  renderer().SetUiSource([&ui] { return &ui; });
  const RgbaImage frame = Frame();
  EXPECT_GT(MeanAround(frame, 160, 120).g, 250);
  EXPECT_LT(MeanAround(frame, 20, 20).g, 40);
}

TEST_F(RenderSystemTest, HeadlessFramesAreDrawnOnlyWhenAskedUnlessTurnedOn) {
  AddCamera({0, 0, 0}, {0, 0, 5});
  engine().Step(1.0f / 60);
  // A frame number of -1 means that nothing has been drawn yet.
  EXPECT_EQ(renderer().stats().frame, -1) << "a headless frame drew without being asked";
  renderer().SetRenderEveryFrame(true);
  engine().Step(1.0f / 60);
  EXPECT_EQ(renderer().stats().frame, 1);
}

TEST_F(RenderSystemTest, PortraitHasTheUnitsColourOnATransparentBackground) {
  GameObject* unit = AddUnit({40, 0, 40});
  // The unit stands far from the origin and the scene has neither camera nor light, so the
  // portrait has to bring its own view and lighting.
  auto portrait = RenderPortrait(*unit, 96);
  ASSERT_NE(portrait, nullptr);
  ASSERT_EQ(portrait->width, 96);
  ASSERT_EQ(portrait->height, 96);
  ASSERT_EQ(portrait->rgba.size(), 96u * 96u * 4u);
  int bodyBlue = 0, transparent = 0;
  // Walks the bytes four at a time, one RGBA pixel each. The body counts where it is fully opaque
  // and its blue is more than twice its red; blended edge pixels are left out.
  for (size_t i = 0; i < portrait->rgba.size(); i += 4) {
    const uint8_t* p = &portrait->rgba[i];
    if (p[3] == 0) ++transparent;
    if (p[3] == 255 && p[2] > 60 && p[2] > 2 * p[0]) ++bodyBlue;
  }
  // One twentieth of 96 × 96 is 460 pixels for the body, and one fifth is 1843 for the background.
  // These are loose bounds, so the framing may shift a little without failing.
  EXPECT_GT(bodyBlue, 96 * 96 / 20) << "the blue body hardly shows";
  EXPECT_GT(transparent, 96 * 96 / 5) << "the background is not transparent";
  RgbaImage corners;
  corners.width = corners.height = 96;
  corners.rgba = portrait->rgba;
  Keep(corners);
  // Opposite corners must be fully transparent, so the model may not touch them.
  EXPECT_EQ(corners.at(0, 0)[3], 0);
  EXPECT_EQ(corners.at(95, 95)[3], 0);
}

// Counts Awake calls over all instances. The counter is static because the test has no access to
// the copy that a portrait makes, so a test must reset it before use.
class HookCounter : public Component {
 public:
  static inline int awakes = 0;
  void Awake() override { ++awakes; }
};

TEST_F(RenderSystemTest, PortraitOfATemplateRunsNoneOfItsHooks) {
  HookCounter::awakes = 0;
  auto prefab = Prefab::FromCode("Wizard", [](GameObject& root) {
    root.AddComponent<HookCounter>();
    GameObject* robe = CreateGameObject("Robe", &root.transform());
    auto* r = robe->AddComponent<MeshRenderer>();
    r->mesh = "cone";
    r->material.color = {0.9f, 0.1f, 0.1f, 1};
  });
  // Taken after the template is built and before the portrait, so a temporary copy left in the
  // scene would show up as a higher count.
  const size_t objectsBefore = engine().activeScene().objectCount();
  auto portrait = RenderPortrait(*prefab, 48);
  ASSERT_NE(portrait, nullptr);
  EXPECT_EQ(HookCounter::awakes, 0);
  EXPECT_EQ(engine().activeScene().objectCount(), objectsBefore);
  // The object count alone could miss a mesh part kept alive elsewhere, so the renderers are
  // searched for as well.
  EXPECT_TRUE(engine().FindObjectsOfType<MeshRenderer>(true).empty()) << "a part of the model outlived its picture";
  engine().Step(1.0f / 60);
  RgbaImage image;
  image.width = image.height = 48;
  image.rgba = portrait->rgba;
  Keep(image);
  EXPECT_TRUE(IsRed(MeanAround(image, 24, 24, 2)));
}

TEST_F(RenderSystemTest, AUnitTemplateInJsonIsAModelOfParts) {
  bftest::TempAssets files;
  // Materials come in both accepted forms here: a bare colour string for the body, an object with
  // colour and optional texture for the others.
  files.Write("prefabs/Knight.json", R"({"name": "Knight", "children": [
    {"name": "Body", "position": [0, 1, 0], "scale": [0.6, 0.5, 0.6],
     "components": [{"type": "MeshRenderer", "mesh": "capsule", "material": "#2060e0"}]},
    {"name": "Head", "position": [0, 1.8, 0], "scale": [0.4, 0.4, 0.4],
     "components": [{"type": "MeshRenderer", "mesh": "sphere", "material": {"color": "#f0c8a0"}}]},
    {"name": "Shield", "position": [-0.4, 1, 0.2], "scale": [0.5, 0.06, 0.5], "rotation": [0, 0, 90],
     "components": [{"type": "MeshRenderer", "mesh": "cylinder", "material": {"color": "#806040", "texture": "grid"}}]}]})");
  // The raw pointer is kept because ownership moves to the engine on the next line; it stays
  // usable as long as the engine holds the system.
  auto* db = new AssetDatabase(files.path());
  engine().AddSystem(std::unique_ptr<AssetDatabase>(db));
  auto prefab = db->FindPrefab("Knight");
  ASSERT_NE(prefab, nullptr);

  auto portrait = RenderPortrait(*prefab, 64);
  ASSERT_NE(portrait, nullptr);
  int blue = 0;
  // Adds the truth value of each pixel, 1 for an opaque one whose blue is more than twice its red.
  // The body's #2060e0 qualifies unshaded: 224 against 32.
  for (size_t i = 0; i < portrait->rgba.size(); i += 4)
    blue += portrait->rgba[i + 3] == 255 && portrait->rgba[i + 2] > 2 * portrait->rgba[i];
  EXPECT_GT(blue, 64 * 64 / 20);

  AddCamera({0, 2, -6}, {0, 1, 0});
  for (int i = 0; i < 4; ++i) ASSERT_NE(Instantiate(*prefab), nullptr);
  ASSERT_TRUE(renderer().DrawFrame());
  // Four knights of three parts make 12 instances. The same part shares mesh and material across
  // the copies, so there are 3 batches and not 12.
  EXPECT_EQ(renderer().stats().instances, 12);
  EXPECT_EQ(renderer().stats().meshBatches, 3);
}

// A refusal is a null result, not an empty picture. An object without any mesh is refused, and so
// is a size of zero, below zero or far too large, even for a unit that can be drawn.
TEST_F(RenderSystemTest, PortraitOfNothingOrOfABadSizeIsRefused) {
  GameObject* empty = CreateGameObject("Empty");
  EXPECT_EQ(RenderPortrait(*empty, 64), nullptr);
  GameObject* unit = AddUnit({0, 0, 0});
  for (int size : {0, -4, 100000}) EXPECT_EQ(RenderPortrait(*unit, size), nullptr) << size;
}

TEST_F(RenderSystemTest, ScreenshotToAnUnwritablePlaceFailsWithOneLogLine) {
  AddCamera({0, 0, 0}, {0, 0, 5});
  Debug::ClearRecent();
  // The parent folder doesn't exist, so the file can't be created although drawing itself works.
  const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "no_such_folder" / "shot.png";
  EXPECT_FALSE(Screenshot(file.string()));
  ASSERT_EQ(Debug::RecentLines().size(), 1u);
  EXPECT_NE(Debug::RecentLines()[0].find("shot.png"), std::string::npos);
}

// A context that exists but can never be made current, as on a machine whose driver is gone.
class DeadContext : public GlContext {
 public:
  // Refusing here, rather than having no context at all, takes the path where the failure shows up
  // only on first use.
  bool MakeCurrent() override { return false; }
  bool offscreen() const override { return true; }
  std::string description() const override { return "dead"; }
};

// A plain TEST, not the fixture: the fixture would skip on a machine without OpenGL ES, and this
// behaviour matters most there.
TEST(RenderSystemWithoutGl, SkipsDrawingWithOneLogLineAndTheGameRuns) {
  Engine engine;
  RenderSystem::Get().UseContext(std::make_shared<DeadContext>());
  // Without this the headless steps wouldn't try to draw, and the loop below would prove nothing.
  RenderSystem::Get().SetRenderEveryFrame(true);
  Debug::ClearRecent();
  for (int i = 0; i < 3; ++i) engine.Step(1.0f / 60);
  EXPECT_FALSE(RenderSystem::Get().available());
  EXPECT_FALSE(Screenshot((std::filesystem::path(::testing::TempDir()) / "none.png").string()));
  EXPECT_EQ(RenderPortrait(*CreateGameObject("Unit"), 32), nullptr);
  // Three steps, a screenshot and a portrait all run into the dead context, yet the notice may
  // appear once. Only matching lines are counted, so other messages don't disturb the result.
  int offLines = 0;
  for (const std::string& line : Debug::RecentLines()) offLines += line.find("Rendering is off") != std::string::npos;
  EXPECT_EQ(offLines, 1);
  EXPECT_EQ(engine.frameCount(), 3);
}

}  // namespace
}  // namespace bf::testing

namespace bf::testing {
namespace {

// A renderer leaves the picture however it stops being drawn, and comes back when it is again.
struct Withdrawal {
  const char* name;
  // Plain function pointers are enough because the lambdas in the list below capture nothing.
  void (*hide)(MeshRenderer&);
  void (*show)(MeshRenderer&);  // nullptr: gone for good
};

// GoogleTest finds this by name lookup and prints the case's name in failures instead of its raw
// bytes.
void PrintTo(const Withdrawal& w, std::ostream* out) { *out << w.name; }

class RendererWithdrawalTest : public RenderTest, public ::testing::WithParamInterface<Withdrawal> {};

TEST_P(RendererWithdrawalTest, TheCubeDisappearsAndComesBack) {
  AddCamera({0, 0, 0}, {0, 0, 5}, {0.1f, 0.2f, 0.6f, 1});
  GameObject* holder = CreateGameObject("holder");
  MeshRenderer* cube = AddMesh("cube", {0, 0, 5}, {1, 0, 0, 1});
  // Gives the cube a parent, which the ParentDeactivated case switches off and on.
  cube->transform().SetParent(&holder->transform());
  AddMesh("cube", {3, 0, 8}, {0, 1, 0, 1});  // another renderer, still drawn
  engine().Step(1.0f / 60);
  // Proves that the cube was drawn to begin with; otherwise a blank picture would pass the next
  // check.
  ASSERT_TRUE(IsRed(MeanAround(Frame(), 160, 120)));

  GetParam().hide(*cube);
  // A frame passes between the change and the picture, so a removal that is carried out at the end
  // of a frame counts as well.
  engine().Step(1.0f / 60);
  EXPECT_FALSE(IsRed(MeanAround(Frame(), 160, 120))) << "still drawn";
  // In the destroyed cases the cube pointer may no longer be used, so the test ends here.
  if (!GetParam().show) return;
  GetParam().show(*cube);
  engine().Step(1.0f / 60);
  EXPECT_TRUE(IsRed(MeanAround(Frame(), 160, 120))) << "not drawn again";
}

// The generator turns each name into part of the test's name, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Ways, RendererWithdrawalTest,
    ::testing::Values(
        Withdrawal{"Disabled", [](MeshRenderer& r) { r.setEnabled(false); }, [](MeshRenderer& r) { r.setEnabled(true); }},
        Withdrawal{"ParentDeactivated", [](MeshRenderer& r) { r.transform().parent()->gameObject().SetActive(false); },
                   [](MeshRenderer& r) { r.transform().parent()->gameObject().SetActive(true); }},
        Withdrawal{"Destroyed", [](MeshRenderer& r) { Destroy(&r); }, nullptr},
        Withdrawal{"ObjectDestroyed", [](MeshRenderer& r) { Destroy(&r.gameObject()); }, nullptr}),
    [](const ::testing::TestParamInfo<Withdrawal>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bf::testing

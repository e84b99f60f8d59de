// Interface screens written in scene files: widgets, their fields, and actions bound by name.
#include <gtest/gtest.h>

#include "../assets/asset_fixture.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/ui/driver_queries.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_system.h"
#include "ui_fixture.h"

namespace {

// One run of an action: its registered name, the name of the control that ran it, and its argument
// as text. The value is empty for an action that takes no argument.
struct Call {
  std::string action;
  std::string control;
  std::string value;
};
// The list is a static inside the function, so it exists by the first use whatever the order of
// static initialisation. It lasts for the whole process, which is why SetUp empties it before each
// test.
std::vector<Call>& calls() {
  static std::vector<Call> c;
  return c;
}

// Runs during static initialisation, before any test body, because a scene that names an action
// nobody registered fails to load. The actions cover no argument, an object, an integer, a bool
// and a float, and each one only records its call.
const bool registered = [] {
  bf::UiActions::Register("Screen.Go", [](bf::GameObject& control) { calls().push_back({"Screen.Go", control.name, ""}); });
  bf::UiActions::Register("Screen.Open", bf::UiArgType::Object, [](bf::GameObject& control, const bf::UiActionArg& a) {
    // An action can run with a null object, which is recorded as "none" instead of being
    // dereferenced.
    calls().push_back({"Screen.Open", control.name, a.Object() ? a.Object()->name : "none"});
  });
  bf::UiActions::Register("Screen.Tab", bf::UiArgType::Int, [](bf::GameObject& control, const bf::UiActionArg& a) {
    calls().push_back({"Screen.Tab", control.name, std::to_string(a.Int())});
  });
  bf::UiActions::Register("Screen.Audio", bf::UiArgType::Bool, [](bf::GameObject& control, const bf::UiActionArg& a) {
    calls().push_back({"Screen.Audio", control.name, a.Bool() ? "true" : "false"});
  });
  bf::UiActions::Register("Screen.Volume", bf::UiArgType::Float, [](bf::GameObject& control, const bf::UiActionArg& a) {
    calls().push_back({"Screen.Volume", control.name, std::to_string(a.Float())});
  });
  return true;
}();

// A portrait menu: a play button at the top, a tab button, an audio toggle and a volume slider.
constexpr const char* kMenu = R"({"objects": [
  {"name": "Canvas", "components": [
     {"type": "Canvas", "sortingOrder": 1},
     {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
      "matchWidthOrHeight": 0.5},
     {"type": "GraphicRaycaster"}],
   "children": [
     {"name": "Play", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
         "anchoredPosition": [0, -100], "sizeDelta": [400, 150]},
        {"type": "Image", "sprite": "shape/rounded", "imageType": "Sliced", "color": "#3080ff"},
        {"type": "Button", "action": "Screen.Go"}],
      "children": [{"name": "Caption", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Text", "text": "Play", "fontSize": 60, "color": [1, 1, 1, 1], "font": "DejaVuSans-Bold"}]}]},
     {"name": "Shop", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, 300], "sizeDelta": [300, 100]},
        {"type": "Image"},
        {"type": "Button", "action": "Screen.Open", "arg": {"object": "Canvas/Panel"}}]},
     {"name": "Tab", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, 100], "sizeDelta": [300, 100]},
        {"type": "Image"},
        {"type": "Button", "action": "Screen.Tab", "arg": 1, "interactable": true,
         "colors": {"pressedColor": [0.5, 0.5, 0.5, 1]}}]},
     {"name": "Audio", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, -100], "sizeDelta": [100, 100]},
        {"type": "Image"},
        {"type": "Toggle", "isOn": false, "action": "Screen.Audio", "graphic": "Canvas/Audio/Mark"}],
      "children": [{"name": "Mark", "components": [{"type": "Image", "raycastTarget": false}]}]},
     {"name": "Volume", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, -300], "sizeDelta": [400, 40]},
        {"type": "Image"},
        {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0.5, "action": "Screen.Volume"}]},
     {"name": "Panel", "active": false}
   ]}]})";

// Loads scenes from JSON text written into the test's own asset files. Log echo and screen size
// are global, so TearDown puts both back for the tests that follow.
class UiScene : public ::testing::Test {
 protected:
  bftest::AssetEngine env;
  void SetUp() override {
    bf::Debug::SetEcho(false);
    // The same size as the reference resolution in kMenu, so one unit in the scene is one pixel
    // and the expected positions can be worked out by hand.
    bf::Screen::SetSize(1080, 1920);
    calls().clear();
  }
  void TearDown() override {
    bf::Debug::SetEcho(true);
    bf::Screen::SetSize(1920, 1080);
  }
  // The file has to be written before the load, and its name has to match the one given to
  // LoadSceneNow. One frame is then stepped, so tests look at a scene that has already run.
  void Load(const std::string& scene) {
    env.files.Write("scenes/First.json", scene);
    env.install();
    bf::SceneManager::LoadSceneNow("First");
    env.engine.Step(1.0f / 60.0f);
  }
  bf::GameObject* Find(const std::string& path) { return env.engine.activeScene().FindPath(path); }
};

// Follows each widget from its JSON fields to the recorded call. Buttons are pressed by action
// name, the toggle and the slider by tapping a point on the screen.
TEST_F(UiScene, WidgetsReadFromTheFileRunTheirActionsWhenUsed) {
  ASSERT_TRUE(registered);
  Load(kMenu);
  const auto buttons = bf::ui::VisibleButtons();
  // Play, Shop and Tab. The toggle and the slider carry actions too, but they are not listed as
  // buttons.
  ASSERT_EQ(buttons.size(), 3u);
  EXPECT_EQ(buttons[0].action, "Screen.Go");
  // The anchor is the middle of the top edge, (540, 1920). The pivot is the rect's own top centre,
  // moved down 100, so the top lies at 1820 and the bottom at 1820 - 150 = 1670. The left edge is
  // 540 - 400 / 2 = 340.
  bftest::ExpectRectNear(buttons[0].rect, {340, 1670, 400, 150});
  EXPECT_EQ(buttons[1].action, "Screen.Open");
  EXPECT_EQ(buttons[2].action, "Screen.Tab");

  // An empty string means the press went through; the call count below confirms it.
  EXPECT_EQ(bf::ui::PressButton("Screen.Go", 0), "");
  EXPECT_EQ(bf::ui::PressButton("Screen.Open", 0), "");
  EXPECT_EQ(bf::ui::PressButton("Screen.Tab", 0), "");
  // The toggle is centred 100 below the middle of the screen: 960 - 100 = 860.
  bf::Input::Tap({540, 860});  // the audio toggle, off → on
  // The slider is 400 wide around x = 540, so it runs from 340 to 740, and (640 - 340) / 400 =
  // 0.75. Its height on the screen is 960 - 300 = 660.
  bf::Input::Tap({640, 660});  // three quarters along the volume slider
  // Three presses and two taps. An exact count also shows that loading the toggle's and the
  // slider's starting values ran no action.
  ASSERT_EQ(calls().size(), 5u);
  EXPECT_EQ(calls()[0].control, "Play") << "the action gets the pressed control's own object";
  EXPECT_EQ(calls()[1].value, "Panel");
  EXPECT_EQ(calls()[2].value, "1");
  EXPECT_EQ(calls()[3].value, "true") << "a toggle passes its new state";
  // Both sides go through std::to_string, so the text compares equal without spelling out its
  // decimals.
  EXPECT_EQ(calls()[4].value, std::to_string(0.75f)) << "a slider passes its value";
  // The toggle's graphic is named by its path in the scene, and it is active once the toggle is
  // on.
  EXPECT_TRUE(Find("Canvas/Audio/Mark")->activeSelf());
  EXPECT_EQ(Find("Canvas/Play/Caption")->GetComponent<bf::Text>()->font, "DejaVuSans-Bold");
  EXPECT_FALSE(bf::UiSystem::Get().drawList().quads.empty());
}

// One broken component: the test's name, the component's JSON, and a piece of the message the
// loader must give. The name becomes part of a GoogleTest name, so it may hold only letters and
// digits.
struct BadUi {
  const char* what;
  const char* component;
  const char* expected;
};
// GoogleTest finds this by argument type and prints the case's name in place of its raw bytes.
void PrintTo(const BadUi& c, std::ostream* out) { *out << c.what; }

class UiSceneErrors : public UiScene, public ::testing::WithParamInterface<BadUi> {};

TEST_P(UiSceneErrors, AreOneLineWithFileAndPath) {
  ASSERT_TRUE(registered);
  // The bad component goes into W, the second child of the canvas, so its errors are reported
  // under /objects/0/children/1/components/0. Panel comes first to make that index 1, which shows
  // that the path counts siblings.
  const std::string scene = std::string(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "Panel"}, {"name": "W", "components": [)") + GetParam().component + "]}]}]}";
  env.files.Write("scenes/First.json", scene);
  env.install();
  // The load is expected to fail, so this asks for its message instead of calling Load. An empty
  // message means the scene loaded.
  const std::string message = bftest::SceneLoadError("First");
  ASSERT_NE(message, "") << "loaded a bad scene";
  // Only a part of the message is compared, so a row can check the path, the reason or both.
  EXPECT_NE(message.find(GetParam().expected), std::string::npos) << message;
  EXPECT_NE(message.find("scenes/First.json"), std::string::npos) << message;
}

// Each row breaks one rule of a field. The actions named in the rows must be the ones registered
// above with those argument types, or a row would fail for another reason, such as an unknown
// action.
INSTANTIATE_TEST_SUITE_P(
    Ui, UiSceneErrors,
    ::testing::Values(
        BadUi{"UnknownAction", R"({"type": "Button", "action": "GameUIManager.StartBatle"})",
              "/objects/0/children/1/components/0/action: unknown action \"GameUIManager.StartBatle\""},
        BadUi{"MissingArgument", R"({"type": "Button", "action": "Screen.Tab"})", "/arg: the action Screen.Tab takes an integer"},
        BadUi{"ArgumentOfTheWrongType", R"({"type": "Button", "action": "Screen.Tab", "arg": "one"})",
              "the action Screen.Tab takes an integer, got a string"},
        BadUi{"ArgumentForNoArgument", R"({"type": "Button", "action": "Screen.Go", "arg": 2})",
              "the action Screen.Go takes no argument"},
        BadUi{"ObjectArgumentMissing", R"({"type": "Button", "action": "Screen.Open", "arg": {"object": "Canvas/Nope"}})",
              "/arg/object: no object at \"Canvas/Nope\""},
        BadUi{"SliderOutOfRange", R"({"type": "Slider", "minValue": 0, "maxValue": 1, "value": 3})",
              "/value: must be between minValue and maxValue"},
        BadUi{"FontWithAPath", R"({"type": "Text", "font": "../../secret"})", "/font: \"../../secret\" is not a font name"},
        BadUi{"UnknownSprite", R"({"type": "Image", "sprite": "shape/hexagon"})", "/sprite: no generated shape"},
        BadUi{"MatchOutOfRange", R"({"type": "CanvasScaler", "matchWidthOrHeight": 2})", "/matchWidthOrHeight: must be between"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace

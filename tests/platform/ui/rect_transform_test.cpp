// Anchored layout on portrait and landscape screens, with the canvas scaler.
#include <gtest/gtest.h>

#include "platform/tween/tween.h"
#include "ui_fixture.h"

namespace {

using bftest::Anchors;

// expected is in screen pixels while the box is given in canvas units; match runs from 0, scaling
// by width, to 1, scaling by height.
struct ScaledCase {
  const char* name;
  int width, height;
  float match;
  bf::Rect expected;  // a 200 × 100 box 20 units in from the right and 30 from the top
};
void PrintTo(const ScaledCase& c, std::ostream* out) { *out << c.name; }

class UiScaledLayout : public bftest::UiTest, public ::testing::WithParamInterface<ScaledCase> {};

// The box hangs by its top right corner, so its left edge is 20 + 200 = 220 units from the right
// and its bottom 30 + 100 = 130 from the top; times the scale, these give the expected rectangles.
// Halfway is the geometric mean, √(16/9 × 9/16) = 1, giving 1920 - 220 = 1700 and 1080 - 130 =
// 950. A plain average would scale by about 1.17.
TEST_P(UiScaledLayout, TopRightBoxFollowsTheScreenAndTheMatch) {
  const ScaledCase& c = GetParam();
  // Set before the canvas is made, so the first layout already sees the size of this case.
  bf::Screen::SetSize(c.width, c.height);
  bf::GameObject* canvas = MakeCanvas("Canvas", 0, {1080, 1920}, c.match);
  bf::GameObject* box = MakeRect(canvas, "Box", {{1, 1}, {1, 1}, {-20, -30}, {200, 100}, {1, 1}});
  bftest::ExpectRectNear(ScreenRect(box), c.expected, 0.05f);
}

// 1920 × 1080 against a 1080 × 1920 reference: by width ×16/9, by height ×9/16, halfway ×1.
INSTANTIATE_TEST_SUITE_P(
    Ui, UiScaledLayout,
    ::testing::Values(ScaledCase{"PortraitAtReference", 1080, 1920, 0.5f, {860, 1790, 200, 100}},
                      ScaledCase{"LandscapeMatchWidth", 1920, 1080, 0.0f,
                                 {1920 - 220 * 16.0f / 9, 1080 - 130 * 16.0f / 9, 200 * 16.0f / 9, 100 * 16.0f / 9}},
                      ScaledCase{"LandscapeMatchHeight", 1920, 1080, 1.0f,
                                 {1920 - 220 * 0.5625f, 1080 - 130 * 0.5625f, 200 * 0.5625f, 100 * 0.5625f}},
                      ScaledCase{"LandscapeHalfway", 1920, 1080, 0.5f, {1700, 950, 200, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

class UiLayout : public bftest::UiTest {};

// The sizes come from the anchors alone, as the size fields are zero: 0.66 × 300 = 198 wide and
// 0.1 × 1000 = 100 high. The steps of 0.1075 put the buttons at 0, 107.5 and 215, leaving gaps of
// 7.5.
TEST_F(UiLayout, StretchedAnchorsStackBarButtonsInTheirParent) {
  bf::GameObject* canvas = MakeCanvas();
  bf::GameObject* bar = MakeRect(canvas, "Bar", {{0, 0}, {0, 0}, {0, 0}, {300, 1000}, {0, 0}});
  std::vector<bf::GameObject*> buttons;
  for (int i = 0; i < 3; ++i) {
    const float y = 0.1075f * static_cast<float>(i);
    buttons.push_back(MakeRect(bar, "B" + std::to_string(i), {{0, y}, {0.66f, y + 0.1f}, {0, 0}, {0, 0}}));
  }
  for (int i = 0; i < 3; ++i)
    bftest::ExpectRectNear(ScreenRect(buttons[static_cast<size_t>(i)]),
                           {0, 1000 * 0.1075f * static_cast<float>(i), 198, 100}, 0.05f);
}

TEST_F(UiLayout, ScreenTurnRelaysOutOnTheNextFrame) {
  bf::GameObject* canvas = MakeCanvas("Canvas", 0, {1080, 1920}, 0.0f);
  bf::GameObject* strip = MakeRect(canvas, "Strip", {{0, 0}, {1, 0}, {0, 0}, {0, 100}, {0.5f, 0}});
  Frame();
  // Read straight from the transform, so it shows what the last frame's layout stored.
  bftest::ExpectRectNear(bf::RectTransform::Of(*strip).screenRect(), {0, 0, 1080, 100});
  bf::Screen::SetSize(1920, 1080);
  Frame();  // layout runs at the end of every frame, without being asked
  // Match 0 scales by width alone: the 100 unit strip becomes 100 × 16/9, about 177.8 pixels high,
  // and its pivot at the bottom keeps it on the screen's lower edge.
  const float k = 1920.0f / 1080.0f;
  bftest::ExpectRectNear(bf::RectTransform::Of(*strip).screenRect(), {0, 0, 1920, 100 * k}, 0.05f);
}

// Layout has to take a moved transform back into anchoredPosition; otherwise the next frame would
// compute the old place again and undo the move. The box ends 5 lower: 960 - 5 - 50 = 905.
TEST_F(UiLayout, MovingTheTransformMovesTheAnchoredPosition) {
  bf::GameObject* canvas = MakeCanvas();
  bf::GameObject* box = MakeRect(canvas, "Box", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}});
  // Lays the box out once first, so that the move below is a change from a settled position.
  Frame();
  box->transform().setLocalPosition({0, -5, 0});  // like a shop tab lowering its button
  Frame();
  EXPECT_FLOAT_EQ(bf::RectTransform::Of(*box).anchoredPosition.y, -5);
  bftest::ExpectRectNear(bf::RectTransform::Of(*box).screenRect(), {490, 905, 100, 100});
}

// The panel spans 340..740 × 860..1060. Halved around its centre (540, 960) it is 200 × 100 at
// (440, 910), and the inner box, stretched over it, has to report the same rectangle though its
// own scale is untouched.
TEST_F(UiLayout, ScaledPanelShrinksAroundItsPivotAndVanishesAtZero) {
  bf::GameObject* canvas = MakeCanvas();
  bf::GameObject* panel = MakeRect(canvas, "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}});
  bf::GameObject* inner = MakeRect(panel, "Inner", {{0, 0}, {1, 1}, {0, 0}, {0, 0}});
  panel->transform().setLocalScale({0.5f, 0.5f, 1});
  bftest::ExpectRectNear(ScreenRect(inner), {440, 910, 200, 100});
  panel->transform().setLocalScale({0, 0, 1});
  // Compared exactly: a panel scaled to zero has to leave no sliver of its children.
  EXPECT_EQ(ScreenRect(inner).width, 0);
}

// The group is created without any anchors or size, and still has to pass its parent's full
// rectangle on. The corner box hangs by its top right corner at (400, 600), so it starts at (390,
// 590).
TEST_F(UiLayout, PlainGroupingObjectCoversItsParent) {
  bf::GameObject* canvas = MakeCanvas();
  bf::GameObject* panel = MakeRect(canvas, "Panel", {{0, 0}, {0, 0}, {100, 200}, {300, 400}, {0, 0}});
  bf::GameObject* group = bf::CreateGameObject("Group", &panel->transform());
  bf::GameObject* corner = MakeRect(group, "Corner", {{1, 1}, {1, 1}, {0, 0}, {10, 10}, {1, 1}});
  bftest::ExpectRectNear(ScreenRect(group), {100, 200, 300, 400});
  bftest::ExpectRectNear(ScreenRect(corner), {390, 590, 10, 10});
}

// The minimum offset is measured from the lower left anchor and the maximum from the upper right,
// so negative values there move inwards. The width is 1080 - 10 - 30 and the height 1920 - 20 -
// 40.
TEST_F(UiLayout, OffsetsSetTheEdgesInsideStretchedAnchors) {
  bf::GameObject* canvas = MakeCanvas();
  bf::GameObject* box = MakeRect(canvas, "Box", {{0, 0}, {1, 1}, {0, 0}, {0, 0}});
  auto& rt = bf::RectTransform::Of(*box);
  rt.setOffsetMin({10, 20});
  rt.setOffsetMax({-30, -40});
  bftest::ExpectRectNear(ScreenRect(box), {10, 20, 1080 - 40, 1920 - 60});
  // Read back after both setters have run, so the second must not have shifted the edge set by the
  // first.
  EXPECT_EQ(rt.offsetMin(), bf::Vector2(10, 20));
  EXPECT_EQ(rt.offsetMax(), bf::Vector2(-30, -40));
}

TEST_F(UiLayout, ATweenedMoveIsKeptByTheLayout) {
  bf::GameObject* canvas = MakeCanvas();
  bf::GameObject* box = MakeRect(canvas, "Box", {{0, 0}, {0, 0}, {50, 50}, {100, 100}});
  Frame();
  bf::Tween::Move(box->transform(), {250, 50, 0}, 0.1f);
  // The frames have to outlast the 0.1 s tween; those after its end check that layout does not
  // pull the box back to where it started.
  for (int i = 0; i < 12; ++i) Frame();
  EXPECT_NEAR(bf::RectTransform::Of(*box).anchoredPosition.x, 250, 0.01f);
  // The pivot is in the middle of the 100 wide box, so the left edge is 250 - 50 = 200.
  EXPECT_NEAR(bf::RectTransform::Of(*box).screenRect().x, 200, 0.01f);
}

}  // namespace

#include "platform/ui/grid_layout_group.h"

namespace {

class UiGrid : public bftest::UiTest {
 protected:
  // A 700-unit wide grid at the screen's top-left corner with 200 × 150 cells, 20 apart.
  bf::GridLayoutGroup* MakeGrid(bf::GameObject* canvas, int items) {
    bf::GameObject* grid = MakeRect(canvas, "Grid", {{0, 1}, {0, 1}, {0, 0}, {700, 600}, {0, 1}});
    auto* g = grid->AddComponent<bf::GridLayoutGroup>();
    g->cellSize = {200, 150};
    g->spacing = {20, 20};
    g->padding = {10, 10, 5, 5};
    // The items are given no anchors or size; the grid decides both, so the rectangles expected
    // below come from cellSize, spacing and padding.
    for (int i = 0; i < items; ++i) MakeRect(grid, "Item" + std::to_string(i), {});
    return g;
  }
};

// Cells step by 200 + 20 = 220 across, so the third starts at 10 + 2 × 220 = 450. The fourth does
// not fit and opens a second row, whose lower edge is 150 + 20 + 150 = 320 below the top padding.
TEST_F(UiGrid, FillsRowsLeftToRightAndMovedChildrenTakeTheirPlace) {
  bf::GameObject* canvas = MakeCanvas();
  bf::GridLayoutGroup* unlocked = MakeGrid(canvas, 4);
  // Looks the child up by index on each call, so once a child has left, the same number means a
  // different item.
  auto item = [&](int i) { return &unlocked->transform().GetChild(i)->gameObject(); };
  bftest::ExpectRectNear(ScreenRect(item(0)), {10, 1920 - 5 - 150, 200, 150});
  EXPECT_EQ(unlocked->columns(), 3) << "(700 - 20 + 20) / 220 cells fit";
  bftest::ExpectRectNear(ScreenRect(item(2)), {450, 1920 - 5 - 150, 200, 150});
  bftest::ExpectRectNear(ScreenRect(item(3)), {10, 1920 - 5 - 320, 200, 150});
  EXPECT_EQ(unlocked->rows(), 2);

  // An item moved to another parent leaves no gap behind.
  bf::GameObject* elsewhere = MakeRect(canvas, "Elsewhere", {{0, 0}, {1, 0.3f}, {0, 0}, {0, 0}});
  item(1)->transform().SetParent(&elsewhere->transform(), false);
  // This is the item that was third: it moves up from 450 to 10 + 220 = 230. The three that remain
  // fit one row.
  bftest::ExpectRectNear(ScreenRect(item(1)), {230, 1920 - 5 - 150, 200, 150});
  EXPECT_EQ(unlocked->rows(), 1);
  item(0)->SetActive(false);
  bftest::ExpectRectNear(ScreenRect(item(0)), {10, 1920 - 5 - 150, 200, 150});
}

// With one column, the space left beside it is 700 - 20 - 200 = 480. Half of that plus the left
// padding gives x = 240 + 10 = 250, and the second item drops to the second row.
TEST_F(UiGrid, FixedColumnsAndCentredRows) {
  bf::GameObject* canvas = MakeCanvas();
  bf::GridLayoutGroup* grid = MakeGrid(canvas, 2);
  grid->constraint = bf::GridConstraint::FixedColumnCount;
  grid->constraintCount = 1;
  grid->childAlignment = bf::GridAlignment::UpperCenter;
  bftest::ExpectRectNear(ScreenRect(&grid->transform().GetChild(1)->gameObject()), {250, 1920 - 5 - 320, 200, 150});
}

}  // namespace

// Labels measured, wrapped and drawn with the real DejaVu Sans glyphs.
#include <gtest/gtest.h>

#include <numeric>

#include "platform/ui/font_face.h"
#include "platform/ui/text.h"
#include "platform/ui/text_layout.h"
#include "ui_fixture.h"

namespace {

using bftest::Anchors;

class UiText : public bftest::UiTest {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so the bodies can dereference this
    // face without a check.
    if (!bf::FontFace::Get("DejaVuSans", 36)) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
  }
  // Uses the canvas member if it is set and makes a default one otherwise, so a test that wants
  // another scale assigns canvas before its first label.
  bf::Text* MakeLabel(const std::string& s, Anchors a = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}}) {
    canvas = canvas ? canvas : MakeCanvas();
    auto* t = MakeRect(canvas, "Label", a)->AddComponent<bf::Text>();
    t->text = s;
    return t;
  }
  // Returns a copy, so the quads of one frame can be kept and compared after a later frame; a
  // change to a label shows only after calling this again.
  std::vector<bf::UiQuad> QuadsAfterAFrame() {
    Frame();
    return bf::UiSystem::Get().drawList().quads;
  }
  bf::GameObject* canvas = nullptr;
};

TEST_F(UiText, MeasuresWithTheFontsOwnWidths) {
  bf::FontFace& face = *bf::FontFace::Get("DejaVuSans", 36);
  const int wide = bf::MeasureLine(face, U"WWWW"), narrow = bf::MeasureLine(face, U"iiii");
  EXPECT_GT(wide, 2 * narrow);
  EXPECT_EQ(bf::MeasureLine(face, U""), 0);
  bf::FontFace& bold = *bf::FontFace::Get("DejaVuSans-Bold", 36);
  EXPECT_GT(bf::MeasureLine(bold, U"Level 1"), bf::MeasureLine(face, U"Level 1"));
  bf::FontFace& big = *bf::FontFace::Get("DejaVuSans", 72);
  // Not exactly double: widths are whole numbers, so the tolerance leaves room for rounding.
  EXPECT_NEAR(bf::MeasureLine(big, U"Coins"), 2 * bf::MeasureLine(face, U"Coins"), 4);
  EXPECT_GT(face.lineHeight(), 36 * 1.0);
}

// The space at a break belongs to neither line. Joining the lines with single spaces must
// therefore give back the message, which shows that no word was lost, doubled or cut.
TEST_F(UiText, WrapsBetweenWordsWithinTheWidth) {
  bf::FontFace& face = *bf::FontFace::Get("DejaVuSans", 36);
  const std::u32string message = U"You haven't placed any units on the grid.";
  const int width = 300;
  const auto lines = bf::WrapText(face, message, width);
  ASSERT_GT(lines.size(), 1u);
  std::u32string joined;
  for (const auto& l : lines) {
    EXPECT_LE(l.width, width);
    EXPECT_EQ(l.width, bf::MeasureLine(face, l.text));
    EXPECT_FALSE(l.text.empty());
    EXPECT_NE(l.text.back(), U' ');
    joined += (joined.empty() ? U"" : U" ") + l.text;
  }
  EXPECT_EQ(joined, message);
  EXPECT_EQ(bf::WrapText(face, message, 0).size(), 1u) << "no width: one line";
}

TEST_F(UiText, LineBreaksEmptyLinesAndOverlongWords) {
  bf::FontFace& face = *bf::FontFace::Get("DejaVuSans", 36);
  // The width of 1000 is more than enough, so the breaks come from the newlines alone, and the
  // empty line between them is kept.
  const auto lines = bf::WrapText(face, U"Level\n\n1", 1000);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].text, U"");
  // One word without spaces, wider than 100, has to be cut inside. Joined with nothing in between,
  // the pieces must give the whole word back.
  const auto broken = bf::WrapText(face, U"Abcdefghijklmnopqrstuvwxyz", 100);
  ASSERT_GT(broken.size(), 2u);
  std::u32string joined;
  for (const auto& l : broken) {
    EXPECT_LE(l.width, 100);
    joined += l.text;
  }
  EXPECT_EQ(joined, U"Abcdefghijklmnopqrstuvwxyz");
}

TEST_F(UiText, Utf8RoundTripsAndBadBytesBecomeReplacementCharacters) {
  EXPECT_EQ(bf::DecodeUtf8("Größe €"), U"Größe €");
  EXPECT_EQ(bf::EncodeUtf8(U"Größe €"), "Größe €");
  // The literal is split in two because a hex escape takes in as many hex digits as follow, and
  // the b would be read as one of them. The byte ff is not valid anywhere in UTF-8, and c3 starts
  // a sequence that the string ends too early; each becomes one replacement character.
  EXPECT_EQ(bf::DecodeUtf8("a\xff" "b\xc3"), U"a\uFFFDb\uFFFD");
}

TEST_F(UiText, DrawsOneAtlasQuadPerVisibleGlyphInsideTheLabel) {
  bf::Text* label = MakeLabel("Level 12");
  label->color = {1, 0.5f, 0, 1};
  const auto quads = QuadsAfterAFrame();
  ASSERT_EQ(quads.size(), 7u) << "seven glyphs with pixels; the space draws nothing";
  const bf::Rect box = bf::RectTransform::Of(label->gameObject()).screenRect();
  // Start beyond any real coordinate, so the first glyph replaces both and the loop ends with the
  // outer edges of the drawn text.
  float left = 1e9f, right = -1e9f;
  for (const auto& q : quads) {
    ASSERT_TRUE(q.texture);
    EXPECT_EQ(q.texture, quads[0].texture) << "every glyph comes from the one atlas page";
    EXPECT_EQ(q.color, label->color);
    EXPECT_GE(q.rect.y, box.y);
    EXPECT_LE(q.rect.y + q.rect.height, box.y + box.height);
    left = std::min(left, q.rect.x);
    right = std::max(right, q.rect.x + q.rect.width);
  }
  // Centred: about as much room on either side.
  EXPECT_NEAR(left - box.x, box.x + box.width - right, 6.0f);
  // The glyph pixels were really drawn into the atlas.
  const auto& page = *quads[0].texture;
  // uv holds two corners as fractions of the page: x and y the first, z and w the opposite one.
  // Multiplied by the page size they give the first glyph's pixel rectangle.
  const int x = static_cast<int>(quads[0].uv.x * static_cast<float>(page.width));
  const int y = static_cast<int>(quads[0].uv.y * static_cast<float>(page.height));
  const int w = static_cast<int>((quads[0].uv.z - quads[0].uv.x) * static_cast<float>(page.width));
  const int h = static_cast<int>((quads[0].uv.w - quads[0].uv.y) * static_cast<float>(page.height));
  // Counts the pixels more than half opaque: four bytes per pixel, row after row, with alpha at
  // offset 3.
  int inked = 0;
  for (int yy = y; yy < y + h; ++yy)
    for (int xx = x; xx < x + w; ++xx)
      inked += page.rgba[(static_cast<size_t>(yy) * static_cast<size_t>(page.width) + static_cast<size_t>(xx)) * 4 + 3] > 128;
  EXPECT_GT(inked, 10);
}

// y grows upwards, so the upper alignment compares the glyph's top edge with the box's top, and
// the lower one compares its bottom edge with the box's y. The tolerances allow for the room the
// font keeps around its letters.
TEST_F(UiText, AlignmentPlacesTheTextInItsBox) {
  bf::Text* label = MakeLabel("Ok");
  label->alignment = bf::TextAlignment::UpperLeft;
  const bf::Rect box = ScreenRect(&label->gameObject());
  auto quads = QuadsAfterAFrame();
  ASSERT_FALSE(quads.empty());
  EXPECT_NEAR(quads[0].rect.x, box.x, 4);
  EXPECT_GT(quads[0].rect.y + quads[0].rect.height, box.y + box.height - 12);
  label->alignment = bf::TextAlignment::LowerRight;
  quads = QuadsAfterAFrame();
  EXPECT_NEAR(quads.back().rect.x + quads.back().rect.width, box.x + box.width, 4);
  EXPECT_LT(quads.back().rect.y, box.y + 14);
}

TEST_F(UiText, BestFitShrinksTheSizeUntilTheTextFits) {
  bf::Text* label = MakeLabel("Are you sure you want to restart the game?", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 90}});
  label->fontSize = 60;
  label->bestFit = true;
  label->minSize = 10;
  Frame();
  EXPECT_LT(label->resolvedFontSize(), 60);
  EXPECT_GE(label->resolvedFontSize(), 10);
  // The canvas scale is 1 here, so the resolved size is also the pixel size of the face, and
  // wrapping again at 300 repeats what the label had to fit.
  bf::FontFace& face = *bf::FontFace::Get("DejaVuSans", static_cast<int>(label->resolvedFontSize()));
  const auto lines = bf::WrapText(face, bf::DecodeUtf8(label->text), 300);
  EXPECT_LE(static_cast<float>(lines.size()) * static_cast<float>(face.lineHeight()), 90.5f);
  // The fit has to start again from fontSize when the text changes, not from the size it had
  // shrunk to.
  label->text = "Ok";
  Frame();
  EXPECT_FLOAT_EQ(label->resolvedFontSize(), 60) << "short text keeps its size";
}

// A tall narrow button: the word fits on two lines cut in the middle at a large size, but best fit
// must shrink it to one whole word instead.
TEST_F(UiText, BestFitNeverCutsAWordThatASmallerSizeKeepsWhole) {
  bf::Text* label = MakeLabel("LOCKED", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {80, 90}});
  label->fontSize = 30;
  label->bestFit = true;
  label->minSize = 8;
  Frame();
  EXPECT_LT(label->resolvedFontSize(), 30);
  bf::FontFace& face = *bf::FontFace::Get("DejaVuSans", static_cast<int>(label->resolvedFontSize()));
  const auto lines = bf::WrapText(face, bf::DecodeUtf8(label->text), 80);
  ASSERT_EQ(lines.size(), 1u);
  // Checked as well as the line count, since it is the flag that tells a line cut inside a word
  // from one that ends after it.
  EXPECT_FALSE(lines[0].endsMidWord);
  EXPECT_LE(lines[0].width, 80);
}

TEST_F(UiText, GlyphsFollowTheCanvasScaleAndAnimatedScale) {
  bf::Screen::SetSize(2160, 3840);  // twice the reference: glyphs rasterised twice as large
  // Assigned before MakeLabel so the label lands on this canvas, where one unit is 2160 / 1080 = 2
  // pixels.
  canvas = MakeCanvas("Canvas", 0, {1080, 1920}, 0.5f);
  bf::Text* label = MakeLabel("H");
  auto quads = QuadsAfterAFrame();
  ASSERT_EQ(quads.size(), 1u);
  const float sharpHeight = quads[0].rect.height;
  // The label's 36 units at scale 2 need the 72 pixel face. Equal heights show that the glyph was
  // drawn at that size, not stretched from 36.
  bf::FontFace& face = *bf::FontFace::Get("DejaVuSans", 72);
  EXPECT_NEAR(sharpHeight, static_cast<float>(face.GetGlyph(U'H').height), 0.01f);
  label->transform().setLocalScale({0.5f, 0.5f, 1});
  quads = QuadsAfterAFrame();
  EXPECT_NEAR(quads[0].rect.height, sharpHeight * 0.5f, 0.01f);
}

TEST_F(UiText, UnknownFontDrawsNothingAndSaysSo) {
  bf::Text* label = MakeLabel("Hello");
  label->font = "NoSuchFontAnywhere";
  EXPECT_TRUE(QuadsAfterAFrame().empty());
  // A name that works as a path gets no face at all, and the next line shows that a single slash
  // is enough to refuse a name.
  EXPECT_EQ(bf::FontFace::Get("../../etc/passwd", 20), nullptr);
  EXPECT_FALSE(bf::FontFace::IsSafeFontName("fonts/DejaVuSans"));
}

}  // namespace

namespace {

TEST_F(UiText, MeasuringAtTrialSizesRasterisesNothing) {
  // No other test in this file asks for size 77, so pages filled by them cannot hide a change in
  // the count.
  bf::FontFace& trial = *bf::FontFace::Get("DejaVuSans", 77);
  const size_t pages = trial.pageCount();
  EXPECT_GT(bf::MeasureLine(trial, U"Only measured"), 0);
  EXPECT_EQ(trial.pageCount(), pages);
  // Comes after the page count because fetching a glyph may rasterise it. The two advances have to
  // agree, or text would be wrapped by other widths than it is drawn with.
  EXPECT_EQ(trial.Advance(U'W'), trial.GetGlyph(U'W').advance);
}

}  // namespace

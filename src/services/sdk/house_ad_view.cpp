#include "services/sdk/house_ad_view.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/registry.h"
#include "platform/core/engine.h"
#include "platform/core/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic_raycaster.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen_covers.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_action.h"
#include "services/sdk/ad_network.h"

namespace sdk {
namespace {

constexpr float kReferenceWidth = 1080, kReferenceHeight = 1920;
// The house ad's column of unit, words and countdown in canvas units, and the room it leaves
// above and below itself on a short screen.
const bf::Vector2 kColumnSize{1000, 1300};
constexpr float kColumnMargin = 30;
// The strip's size in canvas units.
const bf::Vector2 kStripSize{960, 140};

// Where the strip's anchor (and pivot) lies for each position: top left, top centre, top right,
// centred, centre left, centre right, bottom left, bottom centre, bottom right.
bf::Vector2 StripAnchor(BannerPosition position) {
  static const float kX[] = {0, 0.5f, 1, 0.5f, 0, 1, 0, 0.5f, 1};
  static const float kY[] = {1, 1, 1, 0.5f, 0.5f, 0.5f, 0, 0, 0};
  const int p = static_cast<int>(position);
  return {kX[p], kY[p]};
}

const bool kCloseRegistered = bf::UiActions::Register(HouseAdView::kCloseAction, [](bf::GameObject&) {
  if (AdNetwork* network = AdNetwork::Find()) network->CloseCurrentAd();
});

bf::GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
  bf::GameObject* root = bf::CreateGameObject(name);
  root->AddComponent<bf::Canvas>()->sortingOrder = sortingOrder;
  auto* scaler = root->AddComponent<bf::CanvasScaler>();
  scaler->uiScaleMode = bf::CanvasScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {kReferenceWidth, kReferenceHeight};
  scaler->matchWidthOrHeight = 0.5f;
  root->AddComponent<bf::GraphicRaycaster>();
  bf::DontDestroyOnLoad(root);
  return root;
}

bf::GameObject* MakeRect(bf::GameObject* parent, const std::string& name, bf::Vector2 anchorMin, bf::Vector2 anchorMax,
                         bf::Vector2 position, bf::Vector2 size) {
  bf::GameObject* o = bf::CreateGameObject(name, &parent->transform());
  auto& rt = bf::RectTransform::Of(*o);
  rt.SetAnchors(anchorMin, anchorMax);
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
  return o;
}

bf::Text* MakeText(bf::GameObject* parent, const std::string& name, const std::string& words, float size,
                   bf::Vector2 position, bf::Vector2 box) {
  auto* text = MakeRect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, position, box)->AddComponent<bf::Text>();
  text->text = words;
  text->fontSize = size;
  text->bestFit = true;
  text->color = {1, 1, 1, 1};
  return text;
}

}  // namespace

HouseAdView* HouseAdView::Create(const std::string& unitName) {
  bf::GameObject* root = MakeCanvas("House Ad", kSortingOrder);
  auto* view = root->AddComponent<HouseAdView>();
  // The backdrop takes every tap, so nothing of the game below can be pressed during the ad.
  auto* backdrop = MakeRect(root, "Backdrop", {0, 0}, {1, 1}, {0, 0}, {0, 0})->AddComponent<bf::Image>();
  backdrop->color = {0.08f, 0.1f, 0.16f, 0.97f};
  // The unit, the words and the countdown stand in one column that shrinks to the screen's
  // height, so a screen held sideways shows the title whole.
  bf::GameObject* column = MakeRect(root, "Column", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kColumnSize);
  view->column = column;
  auto* badge = MakeRect(column, "Unit", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 180}, {420, 420})->AddComponent<bf::Image>();
  badge->sprite = bf::SpriteLibrary::Ref("shape/circle");
  badge->color = {0.85f, 0.65f, 0.13f, 1};
  badge->raycastTarget = false;
  MakeText(column, "UnitName", unitName, 96, {0, 180}, {400, 160})->color = {0.1f, 0.1f, 0.1f, 1};
  MakeText(column, "Title", "Bannerfield", 110, {0, 560}, {900, 160});
  MakeText(column, "Pitch", "Lead the " + unitName + " into battle!", 60, {0, -160}, {960, 120});
  view->countdown = MakeText(column, "Countdown", "", 72, {0, -420}, {600, 120});

  bf::GameObject* close = MakeRect(root, "Close", {1, 1}, {1, 1}, {-90, -90}, {120, 120});
  auto* closeImage = close->AddComponent<bf::Image>();
  closeImage->sprite = bf::SpriteLibrary::Ref("shape/circle");
  closeImage->color = {1, 1, 1, 0.9f};
  auto* button = close->AddComponent<bf::Button>();
  button->action = kCloseAction;
  MakeText(close, "X", "X", 64, {0, 0}, {100, 100})->color = {0.1f, 0.1f, 0.1f, 1};
  view->Update();
  return view;
}

void HouseAdView::Update() {
  FitColumn();
  const AdNetwork* network = AdNetwork::Find();
  if (!network || !countdown) return;
  const double left = network->SecondsLeft();
  countdown->text = left > 0 ? "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s"
                             : "Thanks for watching";
  if (network->CurrentAd() && network->CurrentAd()->format != AdFormat::Rewarded)
    countdown->text = left > 0 ? "Closes in " + std::to_string(static_cast<int>(std::ceil(left))) + " s" : "";
}

void HouseAdView::FitColumn() {
  if (!column) return;
  const auto* scaler = gameObject().GetComponent<bf::CanvasScaler>();
  const bf::Vector2 screen{static_cast<float>(bf::Screen::width()), static_cast<float>(bf::Screen::height())};
  const float unitsHigh = screen.y / (scaler ? scaler->ScaleFor(screen) : 1.0f);
  const float scale = std::min(1.0f, (unitsHigh - 2 * kColumnMargin) / kColumnSize.y);
  column->transform().setLocalScale({scale, scale, 1});
}

BannerView* BannerView::Create(BannerPosition position) {
  bf::GameObject* root = MakeCanvas("Banner", kSortingOrder);
  auto* view = root->AddComponent<BannerView>();
  view->position_ = position;
  const bf::Vector2 anchor = StripAnchor(position);
  bf::GameObject* strip = MakeRect(root, "Strip", anchor, anchor, {0, 0}, kStripSize);
  bf::RectTransform::Of(*strip).pivot = anchor;
  auto* image = strip->AddComponent<bf::Image>();
  image->color = {0.12f, 0.16f, 0.3f, 0.95f};
  MakeText(strip, "Words", "Bannerfield: new heroes in the shop", 48, {0, 0}, {900, 110});
  bf::Handle<BannerView> self(view);
  view->coverId_ = bf::ScreenCovers::Get().Add([self] { return self ? self->StripArea() : bf::Rect{}; });
  return view;
}

void BannerView::OnDestroy() {
  if (bf::ScreenCovers* covers = bf::ScreenCovers::Find()) covers->Remove(coverId_);
}

// Worked out from the canvas's scaling rather than read from the last layout, so a screen laid
// out in the same frame as the strip appears already keeps clear of it.
bf::Rect BannerView::StripArea() const {
  const bf::Vector2 screen{static_cast<float>(bf::Screen::width()), static_cast<float>(bf::Screen::height())};
  const auto* scaler = gameObject().GetComponent<bf::CanvasScaler>();
  const float scale = scaler ? scaler->ScaleFor(screen) : 1.0f;
  const bf::Vector2 anchor = StripAnchor(position_);
  const bf::Vector2 size = kStripSize * scale;
  const bf::Vector2 corner = anchor * screen - anchor * size;
  return {corner.x, corner.y, size.x, size.y};
}

}  // namespace sdk

BF_COMPONENT_NAMED(sdk::HouseAdView, HouseAdView, "HouseAdView") {}
BF_COMPONENT_NAMED(sdk::BannerView, BannerView, "BannerView") {}

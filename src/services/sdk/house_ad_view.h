#pragma once
// What the in-process ad network puts on the screen: a full-screen house ad (a unit of the game,
// a countdown and a close button, "HouseAd.Close" for the driver) and a banner strip at its
// configured position. Both live on canvases above every screen of the game and survive scene
// loads; the network makes and removes them as its ads come and go.
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "services/sdk/banner_position.h"

namespace bf {
class Text;
}

namespace sdk {

class HouseAdView : public bf::Component {
 public:
  static constexpr int kSortingOrder = 30000;
  static constexpr const char* kCloseAction = "HouseAd.Close";

  // A full-screen house ad advertising `unitName`.
  static HouseAdView* Create(const std::string& unitName);
  void Update() override;

  bf::Handle<bf::Text> countdown;
  bf::Handle<bf::GameObject> column;  // what shrinks to fit a short screen

 private:
  void FitColumn();
};

// The strip tells the interface which part of the screen it covers (bf::ScreenCovers), so the
// game's screens can keep clear of it for as long as it is up.
class BannerView : public bf::Component {
 public:
  static constexpr int kSortingOrder = 29000;
  static BannerView* Create(BannerPosition position);
  void OnDestroy() override;

  // The strip's rectangle in screen pixels on the screen as it is now.
  bf::Rect StripArea() const;

 private:
  BannerPosition position_ = BannerPosition::TopLeft;
  int coverId_ = 0;
};

}  // namespace sdk

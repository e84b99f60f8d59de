#pragma once
// What the in-process ad network puts on the screen: a full-screen house ad (a unit of the game,
// a countdown and a close button, "HouseAd.Close" for the driver) and a banner strip at its
// configured position. Both live on canvases above every screen of the game and survive scene
// loads; the network makes and removes them as its ads come and go.
#include <string>

#include "platform/core/component.h"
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
};

class BannerView : public bf::Component {
 public:
  static constexpr int kSortingOrder = 29000;
  static BannerView* Create(BannerPosition position);
};

}  // namespace sdk

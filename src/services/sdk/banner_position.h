#pragma once
// Where the ad network places a banner on the screen. The numbers are those the settings asset
// stores.
#include "platform/assets/codec.h"

namespace sdk {

enum class BannerPosition {
  TopLeft = 0,
  TopCenter = 1,
  TopRight = 2,
  Centered = 3,
  CenterLeft = 4,
  CenterRight = 5,
  BottomLeft = 6,
  BottomCenter = 7,
  BottomRight = 8,
};

}  // namespace sdk

BF_ENUM_NAMES(sdk::BannerPosition, "TopLeft", "TopCenter", "TopRight", "Centered", "CenterLeft", "CenterRight",
              "BottomLeft", "BottomCenter", "BottomRight");

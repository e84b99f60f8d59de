#pragma once
// The service switches, ad unit ids, the ad-network key and the privacy-policy address: a data
// asset authored with the game ("KivSDK/Kiv SDK Setting"), read by the services only.
//
// AccountKey is a secret of the deployment: it is handed to the ad network and never logged,
// printed or written anywhere else. The code carries no value of its own.
#include <string>

#include "platform/assets/registry.h"
#include "services/game_platform.h"
#include "services/sdk/banner_position.h"

class KivSDK_Settings : public bf::DataAsset {
 public:
  bool isPortrait = false;
  std::string GameName;
  GamePlatform Platform = GamePlatform::Android;

  bool enableAds = true;
  std::string AccountKey;

  bool enableBannerAds = true;
  bool showBannerAdAtStart = true;
  sdk::BannerPosition BannerPosition = sdk::BannerPosition::TopLeft;
  std::string BannerID;

  bool enableAppOpenAds = true;
  double appOpenCooldown = 150;
  std::string AppOpenID;

  bool enableInterstitialAds = true;
  std::string InterstitialID;
  int InterstitialRetries = 10;

  bool enableRewardedAds = true;
  std::string RewardedID;
  int RewardedRetries = 10;

  std::string PrivacyPolicyURL;

  // The shape every key of the ad network has: 86 letters, digits, '-' or '_'.
  static bool IsWellFormedAccountKey(const std::string& key);
};

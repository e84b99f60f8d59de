/*
 * Registers the service settings under their asset field names and checks the loaded values. Each
 * rule stands alone and reports under its own field path, so one load can show several mistakes at
 * once. The key's shape is tested by a separate static method that the check calls.
 */
#include "services/kiv_sdk_settings.h"

#include <algorithm>
#include <cctype>

#include "platform/app/application.h"

bool KivSDK_Settings::IsWellFormedAccountKey(const std::string& key) {
  // Length is tested first, so a key of 85 characters fails without a scan, while one of 86 with a
  // space in it fails in the scan. The lambda takes unsigned char because isalnum is undefined for
  // negative char values.
  return key.size() == 86 && std::all_of(key.begin(), key.end(), [](unsigned char c) {
           return std::isalnum(c) || c == '-' || c == '_';
         });
}

BF_ASSET(KivSDK_Settings) {
  t.field("isPortrait", &KivSDK_Settings::isPortrait);
  t.field("GameName", &KivSDK_Settings::GameName);
  t.field("Platform", &KivSDK_Settings::Platform);
  t.field("enableAds", &KivSDK_Settings::enableAds);
  t.field("AccountKey", &KivSDK_Settings::AccountKey);
  t.field("enableBannerAds", &KivSDK_Settings::enableBannerAds);
  t.field("showBannerAdAtStart", &KivSDK_Settings::showBannerAdAtStart);
  t.field("BannerPosition", &KivSDK_Settings::BannerPosition);
  t.field("BannerID", &KivSDK_Settings::BannerID);
  t.field("enableAppOpenAds", &KivSDK_Settings::enableAppOpenAds);
  t.field("appOpenCooldown", &KivSDK_Settings::appOpenCooldown);
  t.field("AppOpenID", &KivSDK_Settings::AppOpenID);
  t.field("enableInterstitialAds", &KivSDK_Settings::enableInterstitialAds);
  t.field("InterstitialID", &KivSDK_Settings::InterstitialID);
  t.field("InterstitialRetries", &KivSDK_Settings::InterstitialRetries);
  t.field("enableRewardedAds", &KivSDK_Settings::enableRewardedAds);
  t.field("RewardedID", &KivSDK_Settings::RewardedID);
  t.field("RewardedRetries", &KivSDK_Settings::RewardedRetries);
  t.field("PrivacyPolicyURL", &KivSDK_Settings::PrivacyPolicyURL);
  t.check([](const KivSDK_Settings& s, bf::LoadContext& ctx, const std::string& path) {
    // An empty key is a deployment that has not been given one yet; a wrong one is a typo. The
    // message never repeats the value.
    if (!s.AccountKey.empty() && !KivSDK_Settings::IsWellFormedAccountKey(s.AccountKey))
      ctx.Error(path + "/AccountKey", "must be 86 letters, digits, '-' or '_'");
    // Zero passes here and in the two retry rules below: 0 loads without a message, -1 is
    // reported. A new numeric setting needs its own line, since fields are not range-checked by
    // default.
    if (s.appOpenCooldown < 0) ctx.Error(path + "/appOpenCooldown", "must not be negative");
    if (s.InterstitialRetries < 0) ctx.Error(path + "/InterstitialRetries", "must not be negative");
    if (s.RewardedRetries < 0) ctx.Error(path + "/RewardedRetries", "must not be negative");
    // The privacy button opens this address; the browser opener takes web addresses only.
    if (!s.PrivacyPolicyURL.empty() && !bf::Application::IsWebAddress(s.PrivacyPolicyURL))
      ctx.Error(path + "/PrivacyPolicyURL", "must be an http:// or https:// address");
  });
}

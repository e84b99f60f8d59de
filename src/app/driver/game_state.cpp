// The state fields the engine itself can answer: the scene, the clocks and the saved wallet.
#include "app/driver/driver.h"
#include "platform/core/engine.h"
#include "platform/store/store.h"

namespace bf::driver {
namespace {

const StateFieldRegistration kScene("scene", [] { return Json(Engine::current().activeScene().name()); });
const StateFieldRegistration kTime("time", [] { return Json(Engine::current().time()); });
const StateFieldRegistration kUnscaledTime("unscaledTime", [] { return Json(Engine::current().unscaledTime()); });
const StateFieldRegistration kTimeScale("timeScale", [] { return Json(Engine::current().timeScale()); });
// The wallet is what is saved under "Coins", whatever scene is running.
const StateFieldRegistration kWallet("wallet", [] { return Json(PlayerPrefs::GetInt("Coins")); });

}  // namespace
}  // namespace bf::driver

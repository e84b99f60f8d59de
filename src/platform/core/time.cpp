#include "platform/core/time.h"

#include <chrono>
#include <ctime>

#include "platform/core/engine.h"

namespace bf {

float Time::deltaTime() {
  Engine& e = Engine::current();
  return e.inFixedStep() ? e.options().fixedStep : e.deltaTime();
}
float Time::unscaledDeltaTime() { return Engine::current().unscaledDeltaTime(); }
float Time::time() { return static_cast<float>(Engine::current().time()); }
float Time::unscaledTime() { return static_cast<float>(Engine::current().unscaledTime()); }
float Time::fixedDeltaTime() { return Engine::current().options().fixedStep; }
float Time::fixedTime() { return static_cast<float>(Engine::current().fixedTime()); }
float Time::timeScale() { return Engine::current().timeScale(); }
void Time::setTimeScale(float s) { Engine::current().setTimeScale(s); }
long Time::frameCount() { return Engine::current().frameCount(); }

std::string Time::localNowText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
  return buf;
}

double Time::wallClockSeconds() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace bf

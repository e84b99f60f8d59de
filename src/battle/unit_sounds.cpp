/*
 * Hands each named sound request, with its channel, to the one callback shared by the whole
 * program, which Listen replaces on every call.
 */
#include "battle/unit_sounds.h"

#include "platform/core/object.h"

namespace unit_sounds {
namespace {

struct Sink {
  bf::Handle<bf::Component> listener;
  Player play;
};

Sink& sink() {
  static Sink s;
  return s;
}

void Request(Channel channel, const std::string& name) {
  Sink& s = sink();
  // The handle is tested first, so a request made after the listener is destroyed is dropped
  // without running its callback.
  if (s.listener && s.play) s.play(channel, name);
}

}  // namespace

void Listen(bf::Component& listener, Player play) {
  sink() = {bf::Handle<bf::Component>(&listener), std::move(play)};
}

void PlayPlayerSound(const std::string& name) { Request(Channel::Player, name); }
void PlayEnemySound(const std::string& name) { Request(Channel::Enemy, name); }
void PlayHeroSound(const std::string& name) { Request(Channel::Hero, name); }
void PlayCannonSound(const std::string& name) { Request(Channel::Cannon, name); }

}  // namespace unit_sounds

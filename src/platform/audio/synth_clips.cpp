#include "platform/audio/synth_clips.h"

#include <functional>

#include "platform/audio/synth.h"

namespace bf {
namespace {

using synth::Envelope;
using synth::Note;
using synth::Strike;
using synth::Tone;
using synth::Track;
using synth::Wave;

Tone tone(Wave wave, float from, float to, float gain, Envelope env) {
  Tone t;
  t.wave = wave;
  t.from = from;
  t.to = to;
  t.gain = gain;
  t.envelope = env;
  return t;
}

Envelope adsr(float attack, float decay, float sustain, float hold, float release) {
  Envelope e;
  e.attack = attack;
  e.decay = decay;
  e.sustain = sustain;
  e.hold = hold;
  e.release = release;
  return e;
}

// Steel on steel: a noise scrape and a cluster of inharmonic ringing partials.
std::vector<float> swordAttack() {
  Track t(0.45f);
  t.Noise(adsr(0.002f, 0.06f, 0.0f, 0, 0), 0.8f, 0, 2500.0f, 0, 11);
  for (float f : {1870.0f, 2640.0f, 3910.0f, 5230.0f})
    t.Add(tone(Wave::Sine, f, f * 0.99f, 0.25f, Strike(0.42f)), 0.004f);
  return t.Normalize().Fade(0.001f, 0.02f).Take();
}

// A bowstring twang, then the arrow's airy whoosh.
std::vector<float> bowShot(float pitch) {
  Track t(0.5f);
  t.Add(tone(Wave::Triangle, 320.0f * pitch, 180.0f * pitch, 0.7f, Strike(0.2f)));
  t.Add(tone(Wave::Saw, 640.0f * pitch, 360.0f * pitch, 0.15f, Strike(0.12f)));
  t.Noise(adsr(0.08f, 0.3f, 0.0f, 0, 0), 0.5f, 3500.0f * pitch, 900.0f, 0.03f, 23);
  return t.Normalize().Fade(0.001f, 0.03f).Take();
}

// A heavy club blow with a grunt under it.
std::vector<float> orcAttack() {
  Track t(0.45f);
  t.Noise(Strike(0.15f), 1.0f, 900.0f, 60.0f, 0, 31);
  Tone grunt = tone(Wave::Saw, 120.0f, 82.0f, 0.6f, adsr(0.02f, 0.08f, 0.5f, 0.12f, 0.15f));
  grunt.vibratoHz = 28.0f;
  grunt.vibratoDepth = 0.06f;
  t.Add(grunt, 0.01f);
  return t.LowPass(1800.0f).Drive(2.0f).Normalize().Fade(0.001f, 0.03f).Take();
}

// A falling groan with a thud as the body hits the ground.
std::vector<float> death(float pitch, uint32_t seed) {
  Track t(1.0f);
  Tone groan = tone(Wave::Saw, 190.0f * pitch, 62.0f * pitch, 0.6f, adsr(0.03f, 0.2f, 0.6f, 0.3f, 0.3f));
  groan.vibratoHz = 7.0f;
  groan.vibratoDepth = 0.05f;
  t.Add(groan);
  t.Noise(Strike(0.25f), 0.9f, 400.0f, 40.0f, 0.7f, seed);
  t.Add(tone(Wave::Sine, 90.0f, 45.0f, 0.6f, Strike(0.25f)), 0.7f);
  return t.LowPass(1400.0f).Normalize().Fade(0.005f, 0.04f).Take();
}

// A rising major arpeggio with a shimmer: the army grows stronger.
std::vector<float> damageBooster() {
  Track t(0.9f);
  const int steps[] = {3, 7, 10, 15};  // C5 E5 G5 C6
  for (int i = 0; i < 4; ++i) {
    Tone n = tone(Wave::Square, Note(steps[i]), 0, 0.25f, adsr(0.005f, 0.08f, 0.5f, 0.05f, 0.3f));
    n.pulseWidth = 0.3f;
    t.Add(n, 0.09f * static_cast<float>(i));
  }
  t.Noise(adsr(0.3f, 0.5f, 0, 0, 0), 0.15f, 0, 6000.0f, 0.1f, 41);
  return t.Echo(0.11f, 0.3f).Normalize().Fade(0.002f, 0.05f).Take();
}

// A descending zap into a blast: area damage.
std::vector<float> destroyer() {
  Track t(1.1f);
  t.Add(tone(Wave::Saw, 1800.0f, 120.0f, 0.5f, adsr(0.005f, 0.35f, 0, 0, 0)));
  t.Noise(Strike(0.8f), 1.0f, 1200.0f, 30.0f, 0.25f, 53);
  t.Add(tone(Wave::Sine, 70.0f, 35.0f, 0.8f, Strike(0.7f)), 0.25f);
  return t.Drive(2.5f).Normalize().Fade(0.002f, 0.06f).Take();
}

// Soft bell chimes rising with a slow tremolo: healing.
std::vector<float> healer() {
  Track t(1.2f);
  const int steps[] = {-2, 2, 5, 10};  // G4 B4 D5 G5
  for (int i = 0; i < 4; ++i) {
    Tone bell = tone(Wave::Sine, Note(steps[i]), 0, 0.35f, Strike(0.7f, 0.01f));
    bell.vibratoHz = 5.0f;
    bell.vibratoDepth = 0.004f;
    t.Add(bell, 0.12f * static_cast<float>(i));
    t.Add(tone(Wave::Sine, Note(steps[i]) * 2.76f, 0, 0.08f, Strike(0.3f, 0.01f)),
          0.12f * static_cast<float>(i));
  }
  return t.Echo(0.15f, 0.25f).Normalize().Fade(0.005f, 0.08f).Take();
}

// An electric buzz with crackles: a stun.
std::vector<float> stunner() {
  Track t(0.8f);
  Tone buzz = tone(Wave::Square, 440.0f, 370.0f, 0.35f, adsr(0.01f, 0.1f, 0.7f, 0.4f, 0.25f));
  buzz.vibratoHz = 38.0f;
  buzz.vibratoDepth = 0.35f;
  t.Add(buzz);
  for (int i = 0; i < 6; ++i)
    t.Noise(Strike(0.04f), 0.9f, 0, 3000.0f, 0.05f + 0.11f * static_cast<float>(i), 60u + i);
  return t.Normalize().Fade(0.002f, 0.05f).Take();
}

// The cannon's boom: a pitch-dropping thump and a burst of powder.
std::vector<float> cannonShoot() {
  Track t(0.9f);
  t.Add(tone(Wave::Sine, 95.0f, 38.0f, 1.0f, Strike(0.6f, 0.003f)));
  t.Noise(Strike(0.5f), 0.9f, 800.0f, 40.0f, 0, 71);
  return t.Drive(1.8f).Normalize().Fade(0.001f, 0.05f).Take();
}

// The ball landing: a sharp crack and a long rumble with debris.
std::vector<float> cannonExplosion() {
  Track t(1.3f);
  t.Noise(Strike(0.08f), 0.35f, 0, 1500.0f, 0, 81);
  Envelope rumble = adsr(0.01f, 1.2f, 0, 0, 0);
  rumble.curve = 2.0f;
  t.Noise(rumble, 1.0f, 500.0f, 25.0f, 0.01f, 82);
  t.Add(tone(Wave::Sine, 60.0f, 30.0f, 0.8f, Strike(1.0f)), 0.01f);
  for (int i = 0; i < 5; ++i)
    t.Noise(Strike(0.05f), 0.12f, 4000.0f, 800.0f, 0.25f + 0.13f * static_cast<float>(i), 90u + i);
  return t.Drive(2.2f).Normalize().Fade(0.001f, 0.08f).Take();
}

// A short wooden tick for buttons.
std::vector<float> click() {
  Track t(0.06f);
  t.Add(tone(Wave::Sine, 1400.0f, 900.0f, 0.8f, Strike(0.05f, 0.0005f)));
  t.Noise(Strike(0.01f), 0.4f, 0, 2000.0f, 0, 101);
  return t.Normalize(0.8f).Fade(0.0005f, 0.005f).Take();
}

// Two bright blips: coins counted.
std::vector<float> coins() {
  Track t(0.4f);
  t.Add(tone(Wave::Square, 988.0f, 0, 0.3f, adsr(0.002f, 0.06f, 0.4f, 0.02f, 0.05f)));
  t.Add(tone(Wave::Square, 1319.0f, 0, 0.3f, Strike(0.3f)), 0.08f);
  return t.Normalize(0.8f).Fade(0.001f, 0.02f).Take();
}

// A brass-like fanfare rising to a held major chord.
std::vector<float> victory() {
  Track t(1.8f);
  const int melody[] = {-9, -5, -2, 3};  // C4 E4 G4 C5
  for (int i = 0; i < 3; ++i)
    t.Add(tone(Wave::Saw, Note(melody[i]), 0, 0.3f, adsr(0.01f, 0.05f, 0.6f, 0.08f, 0.05f)),
          0.16f * static_cast<float>(i));
  for (int n : {-9, -5, -2, 3})
    t.Add(tone(Wave::Saw, Note(n), 0, 0.22f, adsr(0.02f, 0.1f, 0.7f, 0.7f, 0.4f)), 0.5f);
  return t.LowPass(3000.0f).Echo(0.18f, 0.2f).Normalize().Fade(0.005f, 0.1f).Take();
}

// A slow falling minor line ending low: the battle is lost.
std::vector<float> defeat() {
  Track t(1.9f);
  const int line[] = {-2, -4, -5, -9};  // G4 F4 E4 C4, then a low minor chord
  for (int i = 0; i < 4; ++i) {
    Tone n = tone(Wave::Triangle, Note(line[i]), Note(line[i]) * 0.98f, 0.4f,
                  adsr(0.02f, 0.1f, 0.6f, 0.15f, 0.1f));
    n.vibratoHz = 5.0f;
    n.vibratoDepth = 0.01f;
    t.Add(n, 0.3f * static_cast<float>(i));
  }
  for (int n : {-21, -18, -14})
    t.Add(tone(Wave::Saw, Note(n), 0, 0.15f, adsr(0.05f, 0.2f, 0.6f, 0.3f, 0.35f)), 1.0f);
  return t.LowPass(1500.0f).Normalize().Fade(0.005f, 0.1f).Take();
}

// A calm loop for the menu: a pad over I–vi–IV–V and a plucked melody, eight seconds.
std::vector<float> menuMusic() {
  const float beat = 0.5f;  // 120 beats a minute, four beats a chord
  Track t(16 * beat);
  const int chords[4][3] = {{-9, -5, -2}, {-12, -9, -5}, {-16, -12, -9}, {-14, -10, -7}};  // C Am F G
  for (int c = 0; c < 4; ++c) {
    const float at = 4 * beat * static_cast<float>(c);
    for (int n : chords[c])
      t.Add(tone(Wave::Triangle, Note(n), 0, 0.12f, adsr(0.3f, 0.3f, 0.8f, 1.0f, 0.5f)), at, true);
    t.Add(tone(Wave::Sine, Note(chords[c][0] - 12), 0, 0.3f, adsr(0.02f, 0.3f, 0.6f, 1.2f, 0.4f)), at, true);
  }
  const int melody[16] = {3, 7, 10, 7, 3, 7, 12, 10, 5, 8, 12, 8, 2, 5, 10, 14};
  for (int i = 0; i < 16; ++i)
    t.Add(tone(Wave::Square, Note(melody[i]), 0, 0.07f, Strike(0.45f)), beat * static_cast<float>(i), true);
  return t.LowPass(4000.0f).Normalize(0.6f).Take();
}

// A driving loop for battles: drums and a minor bass ostinato under war horns.
std::vector<float> battleMusic() {
  const float beat = 60.0f / 140.0f;
  Track t(16 * beat);
  for (int i = 0; i < 16; ++i) {
    const float at = beat * static_cast<float>(i);
    if (i % 2 == 0)
      t.Add(tone(Wave::Sine, 110.0f, 45.0f, 0.7f, Strike(0.25f)), at, true);  // kick
    else
      t.Noise(Strike(0.15f), 0.4f, 5000.0f, 700.0f, at, 200u + i, true);       // snare
    t.Noise(Strike(0.04f), 0.12f, 0, 6000.0f, at + beat / 2, 300u + i, true);  // hat
    const int bass[4] = {-24, -24, -21, -26};                                  // A1 A1 C2 G1
    t.Add(tone(Wave::Saw, Note(bass[(i / 4) % 4]), 0, 0.25f, adsr(0.01f, 0.1f, 0.5f, beat * 0.6f, 0.05f)), at,
          true);
  }
  const int horn[4] = {-12, -9, -5, -7};  // A3 C4 E4 D4
  for (int c = 0; c < 4; ++c) {
    Tone h = tone(Wave::Saw, Note(horn[c]), 0, 0.16f, adsr(0.15f, 0.2f, 0.7f, 4 * beat - 0.6f, 0.25f));
    h.vibratoHz = 5.0f;
    h.vibratoDepth = 0.006f;
    t.Add(h, 4 * beat * static_cast<float>(c), true);
  }
  return t.LowPass(3500.0f).Normalize(0.6f).Take();
}

struct Recipe {
  const char* name;
  std::function<std::vector<float>()> make;
  bool streamed;
};

const std::vector<Recipe>& recipes() {
  static const std::vector<Recipe> list = {
      {"Sword Attack", swordAttack, false},
      {"Bow Shot", [] { return bowShot(1.0f); }, false},
      {"Orc Attack", orcAttack, false},
      {"Orc Bow Shot", [] { return bowShot(0.75f); }, false},
      {"Knight Death", [] { return death(1.3f, 111); }, false},
      {"Orc Death", [] { return death(1.0f, 112); }, false},
      {"Damage Booster", damageBooster, false},
      {"Destroyer", destroyer, false},
      {"Healer", healer, false},
      {"Stunner", stunner, false},
      {"Cannon Shoot", cannonShoot, false},
      {"Cannon Explosion", cannonExplosion, false},
      {"Click", click, false},
      {"Coins", coins, false},
      {"Victory", victory, false},
      {"Defeat", defeat, false},
      {kMenuMusic, menuMusic, true},
      {kBattleMusic, battleMusic, true},
  };
  return list;
}

}  // namespace

std::vector<std::string> GameClipNames() {
  std::vector<std::string> names;
  for (const Recipe& r : recipes()) names.push_back(r.name);
  return names;
}

AudioClipPtr SynthesiseGameClip(const std::string& name) {
  for (const Recipe& r : recipes())
    if (name == r.name) return std::make_shared<AudioClip>(r.name, synth::kSampleRate, r.make(), r.streamed);
  return nullptr;
}

std::vector<AudioClipPtr> SynthesiseGameClips() {
  std::vector<AudioClipPtr> clips;
  for (const Recipe& r : recipes())
    clips.push_back(std::make_shared<AudioClip>(r.name, synth::kSampleRate, r.make(), r.streamed));
  return clips;
}

const std::vector<GameSound>& GameSoundWiring() {
  static const std::vector<GameSound> wiring = {
      {"player", "Attack", "Sword Attack"},
      {"player", "Archer", "Bow Shot"},
      {"enemy", "Attack", "Orc Attack"},
      {"enemy", "Archer", "Orc Bow Shot"},
      {"enemy", "Die", "Orc Death"},
      {"hero", "Damage Booster", "Damage Booster"},
      {"hero", "Destroyer", "Destroyer"},
      {"hero", "Healer", "Healer"},
      {"hero", "Stunner", "Stunner"},
      {"cannon", "Cannon Shoot", "Cannon Shoot"},
      {"cannon", "Cannon Explosion", "Cannon Explosion"},
      {"ui", "Click", "Click"},
      {"ui", "Coins", "Coins"},
      {"ui", "Victory", "Victory"},
      {"ui", "Defeat", "Defeat"},
  };
  return wiring;
}

}  // namespace bf

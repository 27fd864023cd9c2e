#include "EffectRecipes.hpp"

#include <cmath>

#include "Synth.hpp"

namespace fpaudio {
namespace {

using FK = FilterKind;

double note(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }
Sweep at(double f) { return Sweep{f, f, 0}; }
Envelope env(double attack, double tau, double hold = 0) { return Envelope{attack, tau, hold}; }

// --- buttons and the level map -------------------------------------------------------------

AudioBuffer buttonDown() {  // a soft rounded click
  Synth s(0.09, 11);
  s.tone(0, 0.07, Sweep{1300, 700, 0.03}, Wave::Sine, 0.8, env(0.001, 0.012));
  s.noise(0, 0.02, FK::BandPass, at(2500), 1.2, 0.5, env(0.0005, 0.003));
  s.tone(0, 0.05, Sweep{320, 240, 0.04}, Wave::Sine, 0.35, env(0.002, 0.015));
  return s.finish();
}

AudioBuffer buttonOver() {  // a lighter, airy tick
  Synth s(0.07, 12);
  s.tone(0, 0.06, Sweep{1900, 2300, 0.02}, Wave::Sine, 0.6, env(0.004, 0.012));
  s.noise(0, 0.03, FK::BandPass, at(5000), 1.5, 0.25, env(0.003, 0.006));
  return s.finish();
}

AudioBuffer levelDown() {  // a friendly two-note pluck into the level
  Synth s(0.45, 13);
  s.tone(0, 0.25, at(note(76)), Wave::Triangle, 0.55, env(0.002, 0.06));
  s.tone(0.07, 0.35, at(note(83)), Wave::Triangle, 0.55, env(0.002, 0.09));
  s.tone(0.07, 0.35, at(note(95)), Wave::Sine, 0.15, env(0.002, 0.05));
  s.noise(0, 0.02, FK::BandPass, at(3000), 1.0, 0.2, env(0.0005, 0.004));
  return s.finish();
}

AudioBuffer levelOver() {  // a bubble rising under the pointer
  Synth s(0.12, 14);
  s.tone(0, 0.1, Sweep{600, 1000, 0.06}, Wave::Sine, 0.7, env(0.006, 0.03));
  return s.finish();
}

AudioBuffer levelError() {  // a dull "nuh-uh"
  Synth s(0.36, 15);
  s.tone(0, 0.13, at(233), Wave::Square, 0.25, env(0.004, 0.08, 0.05));
  s.tone(0, 0.13, at(117), Wave::Sine, 0.4, env(0.004, 0.08, 0.05));
  s.tone(0.16, 0.18, at(196), Wave::Square, 0.25, env(0.004, 0.08, 0.06));
  s.tone(0.16, 0.18, at(98), Wave::Sine, 0.4, env(0.004, 0.08, 0.06));
  AudioBuffer raw = s.finish(-5.0);
  // Round the squares off so it stays soft.
  Biquad lp;
  lp.set(FK::LowPass, raw.rate, 1400, 0.7);
  for (auto& v : raw.samples) v = lp.process(v);
  Biquad lp2;
  lp2.set(FK::LowPass, raw.rate, 1400, 0.7);
  for (auto& v : raw.samples) v = lp2.process(v);
  float peak = 0;
  for (float v : raw.samples) peak = std::max(peak, std::fabs(v));
  for (auto& v : raw.samples) v *= 0.5623f / peak;  // -5 dBFS: a buzz sounds louder than a ping
  return raw;
}

// --- the launcher and the cluster ---------------------------------------------------------

AudioBuffer shot() {  // a pneumatic puff
  Synth s(0.3, 21);
  s.noise(0, 0.22, FK::BandPass, Sweep{1800, 500, 0.15}, 0.9, 1.0, env(0.004, 0.045));
  s.noise(0, 0.08, FK::LowPass, Sweep{900, 300, 0.06}, 0.7, 0.8, env(0.002, 0.02));
  s.tone(0, 0.12, Sweep{150, 60, 0.08}, Wave::Sine, 0.6, env(0.002, 0.03));
  return s.finish();
}

AudioBuffer breakGlass() {  // a glassy shatter: a bright burst, ringing shards, tinkling bits
  Synth s(0.8, 22);
  s.noise(0, 0.2, FK::HighPass, Sweep{2500, 5000, 0.1}, 0.7, 0.7, env(0.0005, 0.025));
  s.noise(0, 0.05, FK::BandPass, at(1500), 0.8, 0.4, env(0.0005, 0.01));
  s.noise(0, 0.25, FK::BandPass, Sweep{3200, 1400, 0.2}, 1.2, 0.45, env(0.001, 0.06));  // the crunch
  for (double f : {1250.0, 1720.0}) s.ping(0.002, f, 0.12, 0.07);                       // bigger shards
  for (int k = 0; k < 7; ++k) {
    const double f = s.rng().range(2200, 6500);
    s.ping(s.rng().range(0, 0.03), f, s.rng().range(0.12, 0.25), s.rng().range(0.03, 0.09));
  }
  s.crackle(0.02, 0.35, 30, 3000, 9000, 0.25);
  return s.finish();
}

AudioBuffer freeze1() {  // crystalline crackle: ice spreading
  Synth s(0.65, 31);
  s.noise(0, 0.45, FK::HighPass, Sweep{6000, 3500, 0.4}, 0.7, 0.15, env(0.02, 0.15));
  s.crackle(0, 0.5, 60, 3500, 11000, 0.4);
  s.tone(0, 0.5, Sweep{2600, 3400, 0.4}, Wave::Sine, 0.08, env(0.05, 0.15), 9, 0.01);
  return s.finish();
}

AudioBuffer freeze2() {  // the second crackle: lower, with a glassy ring under it
  Synth s(0.6, 32);
  s.noise(0, 0.35, FK::BandPass, Sweep{3000, 5000, 0.3}, 1.5, 0.2, env(0.01, 0.1));
  s.crackle(0, 0.42, 45, 2200, 8000, 0.4);
  s.bell(0.01, 1760, 0.2, 0.12, 0.6);
  return s.finish();
}

AudioBuffer wind() {  // a cold gust: filtered noise swelling and falling
  Synth s(2.0, 33);
  s.noise(0, 2.0, FK::BandPass, Sweep{300, 900, 1.0}, 2.5, 1.0, env(0.8, 0.5, 0.2));
  s.noise(0.2, 1.7, FK::BandPass, Sweep{1400, 700, 1.2}, 4.0, 0.5, env(0.6, 0.4, 0.2));
  return s.finish();
}

AudioBuffer thaw() {  // a soft drip and a smaller one after it
  Synth s(0.4, 34);
  s.tone(0, 0.12, Sweep{500, 1500, 0.035}, Wave::Sine, 0.8, env(0.002, 0.03));
  s.tone(0.17, 0.1, Sweep{700, 1900, 0.03}, Wave::Sine, 0.35, env(0.002, 0.025));
  return s.finish();
}

AudioBuffer rope() {  // a rope taking the weight: a creak of tiny catches and a low twang
  Synth s(0.6, 35);
  for (int k = 0; k < 22; ++k) {
    const double t = 0.014 * k * (1.0 + 0.03 * k);
    s.noise(t, 0.012, FK::BandPass, at(520 + 12 * k), 6.0, 4.0 * (1.0 - k / 26.0), env(0.001, 0.003));
  }
  s.tone(0, 0.55, Sweep{118, 98, 0.5}, Wave::Triangle, 0.45, env(0.003, 0.14));
  s.tone(0, 0.4, Sweep{236, 196, 0.4}, Wave::Sine, 0.15, env(0.003, 0.08));
  return s.finish();
}

AudioBuffer empty() {  // a hollow pop: nothing left in the launcher
  Synth s(0.25, 36);
  s.tone(0, 0.2, Sweep{340, 150, 0.12}, Wave::Sine, 0.8, env(0.003, 0.05));
  s.noise(0, 0.1, FK::LowPass, at(700), 0.7, 0.3, env(0.003, 0.02));
  return s.finish();
}

AudioBuffer belowLine() {  // a low two-pulse warning
  Synth s(0.8, 37);
  for (double t : {0.0, 0.34}) {
    s.tone(t, 0.32, Sweep{120, 104, 0.3}, Wave::Triangle, 0.5, env(0.03, 0.1, 0.08));
    s.tone(t, 0.32, Sweep{60, 52, 0.3}, Wave::Sine, 0.6, env(0.03, 0.1, 0.08));
  }
  return s.finish();
}

AudioBuffer wallHit() {  // a short wooden knock
  Synth s(0.14, 41);
  s.tone(0, 0.1, Sweep{230, 150, 0.03}, Wave::Sine, 0.8, env(0.0008, 0.018));
  s.tone(0, 0.05, at(620), Wave::Sine, 0.25, env(0.0005, 0.008));
  s.noise(0, 0.015, FK::BandPass, at(1800), 1.0, 0.6, env(0.0003, 0.003));
  return s.finish();
}

AudioBuffer wallGlue() {  // a soft sticky tap
  Synth s(0.14, 42);
  s.tone(0, 0.1, Sweep{420, 260, 0.05}, Wave::Sine, 0.8, env(0.002, 0.02));
  s.noise(0, 0.08, FK::BandPass, Sweep{1400, 500, 0.06}, 2.0, 0.45, env(0.002, 0.015));
  return s.finish();
}

AudioBuffer ballHit() {  // a soft tap with a little glassy click on top
  Synth s(0.14, 43);
  s.tone(0, 0.1, Sweep{560, 380, 0.04}, Wave::Sine, 0.8, env(0.0015, 0.018));
  s.ping(0, 2400, 0.15, 0.01);
  s.noise(0, 0.05, FK::BandPass, Sweep{2000, 900, 0.04}, 2.0, 0.3, env(0.001, 0.008));
  return s.finish();
}

// --- rewards, temperature and moods -------------------------------------------------------

AudioBuffer bonus() {  // a bright bell
  Synth s(1.3, 51);
  s.bell(0, note(91), 0.6, 0.35, 1.0);
  s.bell(0.0, note(103), 0.15, 0.2, 0.5);
  s.noise(0, 0.02, FK::HighPass, at(6000), 0.7, 0.2, env(0.0005, 0.004));
  return s.finish();
}

AudioBuffer bonusUse() {  // a magic sweep with sparkles trailing it
  Synth s(1.3, 52);
  s.tone(0, 0.9, Sweep{350, 2400, 0.7}, Wave::Triangle, 0.35, env(0.05, 0.3, 0.35), 7, 0.02);
  s.tone(0, 0.9, Sweep{700, 4800, 0.7}, Wave::Sine, 0.12, env(0.05, 0.3, 0.35), 7, 0.02);
  s.noise(0, 1.0, FK::BandPass, Sweep{500, 6000, 0.8}, 3.0, 0.35, env(0.1, 0.3, 0.3));
  s.crackle(0.25, 0.9, 40, 3000, 10000, 0.2);
  return s.finish();
}

AudioBuffer combo() {  // a rising chime
  Synth s(1.1, 53);
  const double notes[] = {84, 88, 91, 96};
  for (int k = 0; k < 4; ++k) s.bell(0.07 * k, note(notes[k]), 0.4 + 0.05 * k, 0.25 + 0.05 * k, 0.7);
  return s.finish();
}

AudioBuffer temperatureFall() {  // a glide down with an icy shimmer
  Synth s(0.8, 54);
  s.tone(0, 0.75, Sweep{1400, 420, 0.6}, Wave::Sine, 0.6, env(0.02, 0.2, 0.3), 0, 0, 14, 0.5);
  s.crackle(0.05, 0.6, 18, 4000, 9000, 0.2);
  return s.finish();
}

AudioBuffer temperatureRise() {  // a warm glide up
  Synth s(0.8, 55);
  s.tone(0, 0.75, Sweep{300, 900, 0.6}, Wave::Triangle, 0.5, env(0.04, 0.2, 0.3), 5, 0.01);
  s.tone(0, 0.75, Sweep{150, 450, 0.6}, Wave::Sine, 0.4, env(0.04, 0.2, 0.3));
  return s.finish();
}

AudioBuffer hot() {  // a gentle sizzle over a warm hum
  Synth s(0.9, 56);
  s.noise(0, 0.85, FK::BandPass, Sweep{4500, 6500, 0.8}, 0.8, 0.3, env(0.05, 0.3, 0.2));
  s.crackle(0, 0.8, 40, 1500, 5000, 0.3);
  s.tone(0, 0.85, at(196), Wave::Triangle, 0.3, env(0.1, 0.3, 0.2), 0, 0, 6, 0.4);
  return s.finish();
}

AudioBuffer cold() {  // a shiver: a trembling high cluster and a breath of frost
  Synth s(0.9, 57);
  for (double m : {88.0, 93.0, 95.0})
    s.tone(0, 0.85, at(note(m)), Wave::Sine, 0.2, env(0.06, 0.25, 0.25), 0, 0, 18, 0.8);
  s.noise(0, 0.8, FK::BandPass, Sweep{5000, 2500, 0.7}, 2.0, 0.2, env(0.1, 0.25, 0.2));
  return s.finish();
}

AudioBuffer danger() {  // three soft alarm beeps
  Synth s(0.75, 58);
  for (int k = 0; k < 3; ++k) {
    const double t = 0.22 * k;
    s.tone(t, 0.16, at(k % 2 ? 660 : 880), Wave::Triangle, 0.6, env(0.005, 0.08, 0.05));
    s.tone(t, 0.16, at(k % 2 ? 1320 : 1760), Wave::Sine, 0.12, env(0.005, 0.05, 0.03));
  }
  return s.finish(-5.0);
}

AudioBuffer happy() {  // a cheerful little up-skip
  Synth s(0.6, 59);
  const double notes[] = {79, 83, 86};
  for (int k = 0; k < 3; ++k)
    s.tone(0.08 * k, 0.3, at(note(notes[k])), Wave::Triangle, 0.5, env(0.003, 0.07));
  s.bell(0.16, note(98), 0.12, 0.12, 0.5);
  return s.finish();
}

// --- the result dialog --------------------------------------------------------------------

AudioBuffer tick() {  // a clean tick, short enough to repeat 25 times a second
  Synth s(0.03, 61);
  s.tone(0, 0.028, at(3200), Wave::Sine, 0.8, env(0.0004, 0.004));
  s.noise(0, 0.006, FK::HighPass, at(5000), 0.7, 0.3, env(0.0002, 0.001));
  return s.finish();
}

AudioBuffer gold() {  // a full bright chord of bells
  Synth s(2.0, 62);
  const double notes[] = {84, 88, 91, 96};
  for (int k = 0; k < 4; ++k) s.bell(0.03 * k, note(notes[k]), 0.35, 0.5, 0.9);
  s.crackle(0.05, 1.2, 30, 5000, 11000, 0.1);
  return s.finish();
}

AudioBuffer silver() {  // a softer two-bell fifth with a vibraphone shimmer
  Synth s(1.4, 63);
  for (double m : {79.0, 86.0})
    s.tone(0, 1.3, at(note(m)), Wave::Sine, 0.4, env(0.002, 0.35), 0, 0, 5.5, 0.3);
  s.tone(0, 0.4, at(note(79) * 4), Wave::Sine, 0.08, env(0.001, 0.05));
  return s.finish();
}

}  // namespace

const std::vector<EffectRecipe>& effectRecipes() {
  static const std::vector<EffectRecipe> recipes = {
      {"ButtonDownSound", buttonDown},
      {"ButtonOverSound", buttonOver},
      {"LevelDownSound", levelDown},
      {"LevelOverSound", levelOver},
      {"LevelErrorSound", levelError},
      {"ShotSound", shot},
      {"BonusSound", bonus},
      {"BonusUseSound", bonusUse},
      {"Freeze1Sound", freeze1},
      {"Freeze2Sound", freeze2},
      {"WindSound", wind},
      {"ThawSound", thaw},
      {"BreakSound", breakGlass},
      {"RopeSound", rope},
      {"EmptySound", empty},
      {"BelowLineSound", belowLine},
      {"WallHitSound", wallHit},
      {"WallGlueSound", wallGlue},
      {"BallHitSound", ballHit},
      {"ComboSound", combo},
      {"TemperatureFallSound", temperatureFall},
      {"TemperatureRiseSound", temperatureRise},
      {"HotSound", hot},
      {"ColdSound", cold},
      {"DangerSound", danger},
      {"HappySound", happy},
      {"TickSound", tick},
      {"GoldSound", gold},
      {"SilverSound", silver},
  };
  return recipes;
}

}  // namespace fpaudio

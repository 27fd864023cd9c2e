#pragma once

#include <cstdint>
#include <vector>

#include "WavFile.hpp"

namespace fpaudio {

enum class Wave { Sine, Triangle, Square, Saw };
enum class FilterKind { LowPass, HighPass, BandPass };

// Small deterministic random source, so every build writes the same bytes.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  double uniform() {  // [0, 1)
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<double>(state_ >> 11) / 9007199254740992.0;
  }
  double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
  double bipolar() { return 2.0 * uniform() - 1.0; }

 private:
  std::uint64_t state_;
};

// RBJ biquad; the cutoff may change per sample for sweeps.
class Biquad {
 public:
  void set(FilterKind kind, double rate, double freq, double q);
  float process(float x);

 private:
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A linear attack followed by an exponential decay (tau: seconds to fall by 1/e), ending
// with a short fade so the voice never stops on a step.
struct Envelope {
  double attack = 0.002;
  double tau = 0.1;
  double hold = 0.0;  // seconds at full level between attack and decay
  double value(double t, double duration) const;
};

// A frequency that glides exponentially from `from` to `to` over `time` seconds, then stays.
struct Sweep {
  double from = 440;
  double to = 440;
  double time = 0;
  double at(double t) const;
};

// One mono effect being drawn: voices are added into the buffer at their start times.
class Synth {
 public:
  Synth(double seconds, std::uint64_t seed, int rate = 44100);

  // A periodic voice. vibratoHz/vibratoDepth (fraction of the frequency) and tremolo for shimmer.
  void tone(double start, double duration, Sweep freq, Wave wave, double amp, Envelope env,
            double vibratoHz = 0, double vibratoDepth = 0, double tremoloHz = 0, double tremoloDepth = 0);
  // Filtered noise; the filter's centre glides along `cutoff`.
  void noise(double start, double duration, FilterKind kind, Sweep cutoff, double q, double amp,
             Envelope env);
  // A struck bar or bell: inharmonic partials, each decaying faster the higher it lies.
  void bell(double start, double freq, double amp, double tau, double brightness = 1.0);
  // A short glassy ping (a single high partial with a quick decay).
  void ping(double start, double freq, double amp, double tau);
  // A run of tiny pings and crackles scattered over [start, start + duration), thinning out.
  void crackle(double start, double duration, int count, double lowHz, double highHz, double amp);

  Rng& rng() { return rng_; }
  int rate() const { return rate_; }

  // Scales to the peak level (dBFS), fades the very first and last milliseconds, trims
  // trailing silence below -70 dBFS.
  AudioBuffer finish(double peakDb = -3.0);

 private:
  std::size_t index(double t) const;
  int rate_;
  Rng rng_;
  std::vector<float> buf_;
};

}  // namespace fpaudio

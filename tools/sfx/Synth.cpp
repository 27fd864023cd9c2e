/*
 * Renders mono sound effects by adding voices into one float buffer. The tone and noise methods do
 * the drawing; bell, ping and crackle choose parameters and call them, and finish copies the
 * buffer into a trimmed, faded and levelled result. Envelope shapes a voice's loudness, Sweep its
 * frequency or cutoff, and Biquad filters the noise. Noise and crackle draw from one shared random
 * source, so changing the order or length of such calls alters the ones after them.
 */
#include "Synth.hpp"

#include <algorithm>
#include <cmath>

namespace fpaudio {
namespace {
constexpr double kTwoPi = 6.283185307179586;

constexpr double kTopHz = 10000.0;  // harmonics above this are left out: softer, and no aliasing

// One sample of a band-limited wave at `phase` (0..1) and frequency f: square, triangle and saw
// are summed from their harmonics below kTopHz, so nothing folds back from above Nyquist.
double waveAt(Wave w, double phase, double f) {
  if (w == Wave::Sine) return std::sin(kTwoPi * phase);
  const int top = std::max(1, static_cast<int>(kTopHz / std::max(f, 1.0)));
  double sum = 0;
  for (int k = 1; k <= top; ++k) {
    // Harmonics fade out over the last fifth below kTopHz, so none pops in or out in a sweep.
    const double fade = std::clamp((kTopHz - k * f) / (0.2 * kTopHz), 0.0, 1.0);
    // The fundamental skips the fade, so a voice above kTopHz still sounds. At f = 3000 top is 3,
    // and harmonic 3 at 9000 Hz gets (10000 - 9000) / 2000 = 0.5.
    const double s = std::sin(kTwoPi * k * phase) * (k == 1 ? 1.0 : fade);
    switch (w) {
      case Wave::Triangle:
        // Odd harmonics only, with alternating sign: before scaling, k = 3 enters at -1/9 and k =
        // 5 at +1/25.
        if (k % 2) sum += (((k - 1) / 2) % 2 ? -1.0 : 1.0) * s / (k * k) * 0.8105694691387022;
        break;
      case Wave::Square:
        if (k % 2) sum += s / k * 1.2732395447351628;
        break;
      default:
        sum -= s / k * 0.6366197723675814;
        break;
    }
  }
  return sum;
}
}  // namespace

// Replaces the coefficients but keeps the sample history, so a sweep can retune the filter
// mid-stream. q must not be zero, as alpha divides by it.
void Biquad::set(FilterKind kind, double rate, double freq, double q) {
  freq = std::clamp(freq, 10.0, rate * 0.45);
  const double w = kTwoPi * freq / rate;
  const double cw = std::cos(w), sw = std::sin(w);
  const double alpha = sw / (2.0 * q);
  double b0, b1, b2;
  switch (kind) {
    case FilterKind::LowPass:
      b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
      break;
    case FilterKind::HighPass:
      b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
      break;
    default:
      b0 = alpha, b1 = 0, b2 = -alpha;
      break;
  }
  const double a0 = 1 + alpha;
  b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0;
  a1_ = -2 * cw / a0, a2_ = (1 - alpha) / a0;
}

float Biquad::process(float x) {
  const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  // The older slots are filled first; otherwise x1_ and y1_ would be overwritten before they move
  // on.
  x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
  return static_cast<float>(y);
}

double Envelope::value(double t, double duration) const {
  if (t < 0 || t >= duration) return 0.0;
  double v;
  if (t < attack)
    v = t / attack;
  else if (t < attack + hold)
    v = 1.0;
  else
    v = std::exp(-(t - attack - hold) / tau);
  // The end fade lasts 4 ms, or a quarter of a short voice: one of 8 ms gets 2 ms.
  const double fade = std::min(0.004, duration * 0.25);
  if (duration - t < fade) v *= (duration - t) / fade;
  return v;
}

double Sweep::at(double t) const {
  // A zero time means a constant frequency and keeps the division below from dividing by zero.
  if (time <= 0 || t >= time) return to;
  if (t <= 0) return from;
  // Equal times give equal ratios, so 400 to 1600 passes 800 halfway. Both ends must be positive.
  return from * std::pow(to / from, t / time);
}

Synth::Synth(double seconds, std::uint64_t seed, int rate)
    : rate_(rate), rng_(seed), buf_(static_cast<std::size_t>(seconds * rate) + 1, 0.0f) {}

std::size_t Synth::index(double t) const { return static_cast<std::size_t>(std::max(0.0, t) * rate_); }

void Synth::tone(double start, double duration, Sweep freq, Wave wave, double amp, Envelope env,
                 double vibratoHz, double vibratoDepth, double tremoloHz, double tremoloDepth) {
  const std::size_t i0 = index(start);
  const std::size_t n = static_cast<std::size_t>(duration * rate_);
  double phase = 0;
  for (std::size_t i = 0; i < n && i0 + i < buf_.size(); ++i) {
    const double t = static_cast<double>(i) / rate_;
    double f = freq.at(t);
    if (vibratoHz > 0) f *= 1.0 + vibratoDepth * std::sin(kTwoPi * vibratoHz * t);
    double a = amp * env.value(t, duration);
    // Swings between full level and 1 - tremoloDepth, starting at full: a depth of 0.4 dips to
    // 0.6.
    if (tremoloHz > 0) a *= 1.0 - tremoloDepth * 0.5 * (1.0 - std::cos(kTwoPi * tremoloHz * t));
    buf_[i0 + i] += static_cast<float>(a * waveAt(wave, phase, f));
    // Summing the phase step by step, instead of using f * t, keeps the wave continuous while a
    // sweep or vibrato moves f.
    phase += f / rate_;
    phase -= std::floor(phase);
  }
}

void Synth::noise(double start, double duration, FilterKind kind, Sweep cutoff, double q, double amp,
                  Envelope env) {
  const std::size_t i0 = index(start);
  const std::size_t n = static_cast<std::size_t>(duration * rate_);
  Biquad f1, f2;  // two in series for a steeper slope
  for (std::size_t i = 0; i < n && i0 + i < buf_.size(); ++i) {
    const double t = static_cast<double>(i) / rate_;
    // Retuning every 32 samples, about 0.7 ms at 44100, spares the trigonometry per sample. It
    // includes i = 0, so both filters are set before their first sample.
    if (i % 32 == 0) {
      f1.set(kind, rate_, cutoff.at(t), q);
      f2.set(kind, rate_, cutoff.at(t), q);
    }
    const float x = static_cast<float>(rng_.bipolar());
    buf_[i0 + i] += static_cast<float>(amp * env.value(t, duration)) * f2.process(f1.process(x));
  }
}

void Synth::bell(double start, double freq, double amp, double tau, double brightness) {
  static constexpr double ratios[] = {1.0, 2.0, 2.76, 4.07, 5.40, 8.93};
  static constexpr double gains[] = {1.0, 0.45, 0.35, 0.18, 0.12, 0.06};
  for (int k = 0; k < 6; ++k) {
    const double f = freq * ratios[k];
    // Partials too close to Nyquist are dropped: at 44100 the limit is 19845, so a 3000 Hz bell
    // loses its 8.93 partial but keeps 5.40 at 16200.
    if (f > rate_ * 0.45) continue;
    const double g = gains[k] * (k == 0 ? 1.0 : brightness);
    Envelope env{0.001, tau / (1.0 + 0.6 * k), 0.0};
    tone(start, std::min(tau * 6.0, 4.0), Sweep{f, f, 0}, Wave::Sine, amp * g, env);
  }
}

void Synth::ping(double start, double freq, double amp, double tau) {
  tone(start, tau * 6.0, Sweep{freq, freq, 0}, Wave::Sine, amp, Envelope{0.001, tau, 0.0});
}

void Synth::crackle(double start, double duration, int count, double lowHz, double highHz, double amp) {
  for (int k = 0; k < count; ++k) {
    // Squaring the draw gathers the events early, so the crackle thins out.
    const double u = rng_.uniform();
    // A draw of 0.5 lands a quarter of the way in.
    const double t = start + duration * u * u;
    // Spreads the pitches evenly by ratio rather than by Hz, so lowHz must be above zero.
    const double f = lowHz * std::pow(highHz / lowHz, rng_.uniform());
    const double a = amp * rng_.range(0.3, 1.0) * (1.0 - 0.6 * u);
    const double tau = rng_.range(0.004, 0.02);
    tone(t, tau * 6.0, Sweep{f, f, 0}, Wave::Sine, a, Envelope{0.0008, tau, 0.0});
    if (rng_.uniform() < 0.4) {  // a grain of ice: a short band of noise around the ping
      const double centre = std::min(f, 8000.0);
      noise(t, 0.006, FilterKind::BandPass, Sweep{centre, centre, 0}, 1.2, a * 0.8,
            Envelope{0.001, 0.0015, 0});
    }
  }
}

AudioBuffer Synth::finish(double peakDb) {
  // Trim trailing silence, keeping a few milliseconds of room.
  float peak = 0;
  for (float v : buf_) peak = std::max(peak, std::fabs(v));
  AudioBuffer out;
  out.rate = rate_;
  out.channels = 1;
  // A silent buffer gives no samples, only the rate and channel count, and never reaches the
  // division by the peak.
  if (peak <= 0) return out;
  const float floor = peak * 3.16e-4f;  // -70 dB
  std::size_t end = buf_.size();
  while (end > 0 && std::fabs(buf_[end - 1]) < floor) --end;
  // The kept room is as long as the fade-out below, so that fade falls on the near-silent tail
  // unless the buffer ended sooner.
  end = std::min(buf_.size(), end + static_cast<std::size_t>(0.003 * rate_));
  out.samples.assign(buf_.begin(), buf_.begin() + static_cast<std::ptrdiff_t>(end));
  // Begin and end on silence: 1 ms in, 3 ms out; then scale to the peak level.
  const std::size_t fin = std::min(out.samples.size(), static_cast<std::size_t>(0.001 * rate_));
  for (std::size_t i = 0; i < fin; ++i) out.samples[i] *= static_cast<float>(i) / fin;
  const std::size_t fout = std::min(out.samples.size(), static_cast<std::size_t>(0.003 * rate_));
  for (std::size_t i = 0; i < fout; ++i)
    out.samples[out.samples.size() - 1 - i] *= static_cast<float>(i) / fout;
  // The peak is measured again because the fades may have lowered the loudest sample. With peakDb
  // = -3 the result then tops out at about 0.708.
  float faded = 0;
  for (float v : out.samples) faded = std::max(faded, std::fabs(v));
  const double gain = std::pow(10.0, peakDb / 20.0) / faded;
  for (auto& v : out.samples) v = static_cast<float>(v * gain);
  return out;
}

}  // namespace fpaudio

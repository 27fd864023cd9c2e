#include "Mastering.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

namespace fpaudio {
namespace {

double toDb(double v) { return v > 0 ? 20.0 * std::log10(v) : -200.0; }

float framePeak(const AudioBuffer& a, std::size_t frame) {
  float p = 0;
  for (int c = 0; c < a.channels; ++c)
    p = std::max(
        p, std::fabs(a.samples[frame * static_cast<std::size_t>(a.channels) + static_cast<std::size_t>(c)]));
  return p;
}

void fadeEdges(AudioBuffer& a, std::size_t inFrames, std::size_t outFrames) {
  const std::size_t n = a.frames();
  const std::size_t ch = static_cast<std::size_t>(a.channels);
  inFrames = std::min(inFrames, n / 2);
  outFrames = std::min(outFrames, n / 2);
  for (std::size_t i = 0; i < inFrames; ++i)
    for (std::size_t c = 0; c < ch; ++c) a.samples[i * ch + c] *= static_cast<float>(i) / inFrames;
  for (std::size_t i = 0; i < outFrames; ++i)
    for (std::size_t c = 0; c < ch; ++c) a.samples[(n - 1 - i) * ch + c] *= static_cast<float>(i) / outFrames;
}

}  // namespace

void Mastering::loop(AudioBuffer& a, double seconds) {
  const std::size_t ch = static_cast<std::size_t>(a.channels);
  const std::size_t n = a.frames();
  const std::size_t len = std::min(n, static_cast<std::size_t>(std::llround(seconds * a.rate)));
  std::vector<float> out(a.samples.begin(), a.samples.begin() + static_cast<std::ptrdiff_t>(len * ch));
  // Everything after the loop's end is what would ring into its next pass: add it to the start.
  for (std::size_t i = len; i < n; ++i)
    for (std::size_t c = 0; c < ch; ++c) out[((i - len) % len) * ch + c] += a.samples[i * ch + c];
  // Start where the signal is quietest (both channels near zero and hardly moving) in the
  // 50 ms before the first downbeat, so its attack stays whole; the loop is turned round so
  // nothing is lost.
  const std::size_t search = std::min(len / 2, static_cast<std::size_t>(0.05 * a.rate));
  std::size_t best = 0;
  double bestScore = 1e9;
  for (std::size_t back = 0; back <= search; ++back) {
    const std::size_t k = (len - back) % len;
    const std::size_t prev = (k + len - 1) % len;
    double score = 0;
    for (std::size_t c = 0; c < ch; ++c)
      score += std::fabs(out[k * ch + c]) + 0.5 * std::fabs(out[k * ch + c] - out[prev * ch + c]);
    if (score < bestScore) bestScore = score, best = k;
  }
  a.samples.resize(len * ch);
  for (std::size_t i = 0; i < len; ++i)
    for (std::size_t c = 0; c < ch; ++c) a.samples[i * ch + c] = out[((i + best) % len) * ch + c];
  // At the chosen instant the signal is already near zero; a 2 ms ease on each side makes the
  // first and last samples exactly that without a gap anyone could hear.
  const std::size_t ease = static_cast<std::size_t>(0.002 * a.rate);
  fadeEdges(a, ease, ease);
}

void Mastering::ringOut(AudioBuffer& a) {
  const std::size_t n = a.frames();
  float peak = 0;
  for (std::size_t i = 0; i < n; ++i) peak = std::max(peak, framePeak(a, i));
  const float floor = peak * 0.001f;  // -60 dB below the peak
  std::size_t end = n;
  while (end > 0 && framePeak(a, end - 1) < floor) --end;
  a.samples.resize(end * static_cast<std::size_t>(a.channels));
  fadeEdges(a, static_cast<std::size_t>(0.002 * a.rate), static_cast<std::size_t>(0.25 * a.rate));
}

void Mastering::level(AudioBuffer& a, double rmsDb, double ceilingDb, bool circular, double window) {
  const std::size_t n = a.frames();
  if (n == 0) return;
  const float ceiling = static_cast<float>(std::pow(10.0, ceilingDb / 20.0));
  const std::size_t ch = static_cast<std::size_t>(a.channels);
  const long w = static_cast<long>(0.015 * a.rate);  // 15 ms look-ahead and release half-width
  // Limiting lowers the RMS a little, so scale and limit again until the level settles.
  for (int pass = 0; pass < 8; ++pass) {
    const double now = window > 0 ? loudestRmsDb(a, window) : Mastering::rmsDb(a);
    if (std::fabs(now - rmsDb) < 0.05) break;
    const float gain = static_cast<float>(std::pow(10.0, (rmsDb - now) / 20.0));
    for (auto& v : a.samples) v *= gain;
    // The gain each frame needs, then its minimum over +-w frames, then the mean of that over
    // +-w frames: smooth, and never above what any frame in reach needs.
    std::vector<float> need(n);
    bool any = false;
    for (std::size_t i = 0; i < n; ++i) {
      const float p = framePeak(a, i);
      need[i] = p > ceiling ? ceiling / p : 1.0f;
      any = any || need[i] < 1.0f;
    }
    if (!any) continue;
    const auto at = [&](const std::vector<float>& v, long i) -> float {
      const long ln = static_cast<long>(n);
      if (circular) return v[static_cast<std::size_t>(((i % ln) + ln) % ln)];
      return v[static_cast<std::size_t>(std::clamp(i, 0L, ln - 1))];
    };
    std::vector<float> low(n);
    std::deque<long> window;  // indices with increasing need: a sliding minimum
    for (long i = -w; i < static_cast<long>(n) + w; ++i) {
      while (!window.empty() && at(need, window.back()) >= at(need, i)) window.pop_back();
      window.push_back(i);
      while (window.front() < i - 2 * w) window.pop_front();
      const long centre = i - w;
      if (centre >= 0 && centre < static_cast<long>(n))
        low[static_cast<std::size_t>(centre)] = at(need, window.front());
    }
    double sum = 0;
    for (long j = -w; j <= w; ++j) sum += at(low, j);
    for (std::size_t i = 0; i < n; ++i) {
      const float g = static_cast<float>(sum / static_cast<double>(2 * w + 1));
      for (std::size_t c = 0; c < ch; ++c) a.samples[i * ch + c] *= g;
      sum += at(low, static_cast<long>(i) + w + 1) - at(low, static_cast<long>(i) - w);
    }
  }
  // The mean above can come out a hair over the ceiling in float arithmetic: clamp that hair.
  for (auto& v : a.samples) v = std::clamp(v, -ceiling, ceiling);
}

double Mastering::rmsDb(const AudioBuffer& a) {
  if (a.samples.empty()) return -200.0;
  double sum = 0;
  for (float v : a.samples) sum += static_cast<double>(v) * v;
  return toDb(std::sqrt(sum / static_cast<double>(a.samples.size())));
}

double Mastering::loudestRmsDb(const AudioBuffer& a, double seconds) {
  const std::size_t n = a.samples.size();
  const std::size_t w =
      std::min(n, static_cast<std::size_t>(seconds * a.rate) * static_cast<std::size_t>(a.channels));
  if (w == 0) return -200.0;
  double sum = 0, best = 0;
  for (std::size_t i = 0; i < n; ++i) {
    sum += static_cast<double>(a.samples[i]) * a.samples[i];
    if (i >= w) sum -= static_cast<double>(a.samples[i - w]) * a.samples[i - w];
    if (i + 1 >= w) best = std::max(best, sum);
  }
  return toDb(std::sqrt(std::max(0.0, best) / static_cast<double>(w)));
}

double Mastering::peakDb(const AudioBuffer& a) {
  float p = 0;
  for (float v : a.samples) p = std::max(p, std::fabs(v));
  return toDb(p);
}

}  // namespace fpaudio

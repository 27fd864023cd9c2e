#include "platform/sound/PeakLimiter.hpp"

#include <algorithm>
#include <cmath>

namespace rt {

PeakLimiter::PeakLimiter(int rate, int channels)
    : channels_(std::max(1, channels)),
      release_(1 - std::exp(-1 / (RELEASE_SECONDS * std::max(1, rate)))),
      delay_(static_cast<std::size_t>(LOOKAHEAD_FRAMES * channels_), 0.0f),
      lows_(LOOKAHEAD_FRAMES, 1.0f),
      queue_(LOOKAHEAD_FRAMES + 1) {}

void PeakLimiter::process(const float* in, int frames, std::int16_t* out) {
  const std::size_t ring = LOOKAHEAD_FRAMES;
  for (int f = 0; f < frames; ++f, ++frame_) {
    const float* x = in + static_cast<std::ptrdiff_t>(f) * channels_;
    float peak = 0;
    for (int c = 0; c < channels_; ++c) peak = std::max(peak, std::fabs(x[c]));
    const float needed = peak > CEILING ? CEILING / peak : 1.0f;

    // The lowest gain any frame of the look-ahead needs, kept in a queue of falling minima.
    while (queueSize_ > 0 && queue_[(queueHead_ + queueSize_ - 1) % queue_.size()].gain >= needed)
      --queueSize_;
    queue_[(queueHead_ + queueSize_) % queue_.size()] = {frame_, needed};
    ++queueSize_;
    while (queue_[queueHead_].frame <= frame_ - LOOKAHEAD_FRAMES) {
      queueHead_ = (queueHead_ + 1) % queue_.size();
      --queueSize_;
    }
    const float low = queue_[queueHead_].gain;

    // Averaged over the look-ahead, the lowest gains make a glide that is already down at every
    // frame that needs it: each of the averaged values covers that frame.
    const std::size_t slot = static_cast<std::size_t>(frame_) % ring;
    lowSum_ += static_cast<double>(low) - lows_[slot];
    lows_[slot] = low;
    double glide = std::min(1.0, lowSum_ / LOOKAHEAD_FRAMES);
    if (glide > 1 - 1e-9) glide = 1;
    gain_ = glide < gain_ ? glide : gain_ + (glide - gain_) * release_;
    if (glide == 1 && gain_ > 1 - 1e-4) gain_ = 1;  // back where the sound passes as it came

    // Out goes the frame that came in LOOKAHEAD_FRAMES - 1 frames ago, and in its place the new.
    float* delayed = delay_.data() + (static_cast<std::size_t>(frame_ + 1) % ring) * channels_;
    std::int16_t* o = out + static_cast<std::ptrdiff_t>(f) * channels_;
    float* newest = delay_.data() + slot * channels_;
    for (int c = 0; c < channels_; ++c) {
      const double sample = delayed[c] * gain_ * 32768.0;
      o[c] = static_cast<std::int16_t>(std::clamp(std::lround(sample), -32768L, 32767L));
    }
    for (int c = 0; c < channels_; ++c) newest[c] = x[c];
  }
}

}  // namespace rt

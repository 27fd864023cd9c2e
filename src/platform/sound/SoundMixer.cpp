/*
 * Sums the voices as floats and passes the sum through the limiter to get 16-bit output. A voice's
 * id is its index in voices_, and the slot is taken again after a halt. Volume changes glide over
 * ramp_ frames; pause and halt instead read the voice's next ramp_ frames at once into a separate
 * fade-out, which later renders add to the mix, so a halted voice can be dropped immediately.
 * These methods take no lock, so calls from different threads must be serialised by the caller.
 */
#include "platform/sound/SoundMixer.hpp"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {

constexpr float FULL_SCALE = 32768.0f;
constexpr int PREPARED_FRAMES = 4096;  // buffers are made this long at once, longer when asked

float clampVolume(double volume) { return static_cast<float>(std::clamp(volume, 0.0, 1.0)); }

}  // namespace

SoundMixer::SoundMixer(int rate, int channels)
    : channels_(std::max(1, channels)),
      ramp_(std::max(1, static_cast<int>(std::lround(RAMP_SECONDS * rate)))),
      limiter_(rate, channels_) {
  mix_.resize(static_cast<std::size_t>(PREPARED_FRAMES * channels_));
  source_.resize(mix_.size());
  streamed_.resize(mix_.size());
}

// Gives null for a negative, unknown or unused id, which turns pause, resume, halt and setVolume
// on it into no-ops.
SoundMixer::Voice* SoundMixer::find(int voice) {
  if (voice < 0 || static_cast<std::size_t>(voice) >= voices_.size()) return nullptr;
  Voice& v = voices_[static_cast<std::size_t>(voice)];
  return v.used ? &v : nullptr;
}

const SoundMixer::Voice* SoundMixer::find(int voice) const {
  return const_cast<SoundMixer*>(this)->find(voice);
}

int SoundMixer::freeVoice() {
  for (std::size_t i = 0; i < voices_.size(); ++i)
    if (!voices_[i].used) return static_cast<int>(i);
  // Growing the list can move the voices, so callers take their reference only after this returns.
  // An ended voice keeps its slot until it is halted.
  voices_.emplace_back();
  return static_cast<int>(voices_.size() - 1);
}

int SoundMixer::startDecoded(const std::int16_t* samples, std::size_t frames, int repeats, double volume) {
  if (!samples || frames == 0) return -1;
  const int id = freeVoice();
  Voice& v = voices_[static_cast<std::size_t>(id)];
  v = Voice{};
  v.used = true;
  // Only the pointer is kept: the samples must stay in memory until the voice has ended or been
  // halted.
  v.samples = samples;
  v.frames = frames;
  v.runsLeft = static_cast<std::int64_t>(std::max(0, repeats)) + 1;
  // Gain and target start equal, so a new sound begins at its volume with no fade-in.
  v.gain = v.target = clampVolume(volume);
  return id;
}

int SoundMixer::startStream(std::unique_ptr<MusicStream> stream, double volume) {
  if (!stream) return -1;
  const int id = freeVoice();
  Voice& v = voices_[static_cast<std::size_t>(id)];
  v = Voice{};
  v.used = true;
  v.stream = std::move(stream);
  v.gain = v.target = clampVolume(volume);
  return id;
}

void SoundMixer::pause(int voice) {
  Voice* v = find(voice);
  if (!v || v->paused) return;
  // The faded frames are consumed from the voice, so resume continues after them and does not
  // repeat them.
  if (!v->ended) fadeOut(*v);
  v->paused = true;
  v->gain = 0;
  v->rampLeft = 0;
}

void SoundMixer::resume(int voice) {
  Voice* v = find(voice);
  if (!v || !v->paused) return;
  v->paused = false;
  v->gain = 0;
  v->step = v->target / static_cast<float>(ramp_);
  v->rampLeft = ramp_;
}

void SoundMixer::halt(int voice) {
  Voice* v = find(voice);
  if (!v) return;
  // Must come before the reset, since the fade-out still reads from the voice's samples or stream.
  if (!v->paused && !v->ended) fadeOut(*v);
  *v = Voice{};  // closes a stream
}

void SoundMixer::setVolume(int voice, double volume) {
  Voice* v = find(voice);
  if (!v) return;
  v->target = clampVolume(volume);
  if (v->paused) return;  // resume fades in to it
  // Starts from the gain reached so far, so a change in the middle of a ramp makes no jump. From 1
  // to 0.5 over 200 frames the step is -0.0025.
  v->step = (v->target - v->gain) / static_cast<float>(ramp_);
  v->rampLeft = ramp_;
}

bool SoundMixer::isPlaying(int voice) const {
  const Voice* v = find(voice);
  return v && !v->ended;
}

const MusicStream* SoundMixer::stream(int voice) const {
  const Voice* v = find(voice);
  return v ? v->stream.get() : nullptr;
}

std::size_t SoundMixer::streamCount() const {
  return static_cast<std::size_t>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.stream != nullptr; }));
}

bool SoundMixer::sounding() const {
  // A halted voice still counts here until its fade-out has been mixed, though isPlaying is
  // already false for it.
  return std::any_of(voices_.begin(), voices_.end(),
                     [](const Voice& v) { return v.used && !v.paused && !v.ended; }) ||
         std::any_of(fadeOuts_.begin(), fadeOuts_.end(), [](const FadeOut& f) { return !f.done; });
}

void SoundMixer::read(Voice& v, float* out, int frames) {
  const std::size_t count = static_cast<std::size_t>(frames * channels_);
  if (v.stream) {
    if (streamed_.size() < count) streamed_.resize(count);
    v.stream->fill(reinterpret_cast<std::uint8_t*>(streamed_.data()),
                   static_cast<int>(count * sizeof(std::int16_t)));
    for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<float>(streamed_[i]) / FULL_SCALE;
    if (v.stream->ended()) v.ended = true;
    return;
  }
  std::size_t done = 0;
  while (done < count && v.runsLeft > 0) {
    // Stops at the end of the run, and the loop goes round for the rest. In stereo with 100
    // frames, position 90 and 40 samples wanted, it takes 20, wraps, then takes 20 more if a run
    // is left.
    const std::size_t take = std::min(count - done, (v.frames - v.at) * channels_);
    const std::int16_t* from = v.samples + v.at * channels_;
    for (std::size_t i = 0; i < take; ++i) out[done + i] = static_cast<float>(from[i]) / FULL_SCALE;
    done += take;
    v.at += take / channels_;
    if (v.at == v.frames) {
      v.at = 0;
      --v.runsLeft;
    }
  }
  std::fill(out + done, out + count, 0.0f);
  // Set while the last samples are still in the buffer; render tests the flag before reading, so
  // they are mixed and the voice is skipped from the next call on.
  if (v.runsLeft == 0) v.ended = true;
}

void SoundMixer::fadeOut(Voice& v) {
  if (v.gain <= 0 && v.rampLeft == 0) return;  // silent already
  // Finished fade-outs are reused, so the list grows only when more of them overlap than before.
  auto slot = std::find_if(fadeOuts_.begin(), fadeOuts_.end(), [](const FadeOut& f) { return f.done; });
  if (slot == fadeOuts_.end()) slot = fadeOuts_.emplace(fadeOuts_.end());
  slot->samples.resize(static_cast<std::size_t>(ramp_ * channels_));
  read(v, slot->samples.data(), ramp_);
  for (int f = 0; f < ramp_; ++f) {
    // Falls in a straight line from the gain reached: with a ramp of 4 the factors are 1, 0.75,
    // 0.5 and 0.25 of it.
    const float gain = v.gain * static_cast<float>(ramp_ - f) / static_cast<float>(ramp_);
    for (int c = 0; c < channels_; ++c) slot->samples[static_cast<std::size_t>(f * channels_ + c)] *= gain;
  }
  slot->at = 0;
  slot->done = false;
}

void SoundMixer::render(std::int16_t* out, int frames) {
  if (frames <= 0) return;
  const std::size_t count = static_cast<std::size_t>(frames * channels_);
  if (mix_.size() < count) {
    mix_.resize(count);
    source_.resize(count);
  }
  std::fill(mix_.begin(), mix_.begin() + static_cast<std::ptrdiff_t>(count), 0.0f);
  for (Voice& v : voices_) {
    if (!v.used || v.paused || v.ended) continue;
    read(v, source_.data(), frames);
    for (int f = 0; f < frames; ++f) {
      if (v.rampLeft > 0) {
        // The last step takes the target itself, so rounding in the added steps leaves no error
        // behind.
        v.gain = --v.rampLeft == 0 ? v.target : v.gain + v.step;
      }
      const std::size_t i = static_cast<std::size_t>(f * channels_);
      for (int c = 0; c < channels_; ++c) mix_[i + c] += source_[i + c] * v.gain;
    }
  }
  for (FadeOut& fade : fadeOuts_) {
    if (fade.done) continue;
    // A fade-out longer than this buffer carries on in the next render; its position counts
    // samples, not frames.
    const std::size_t take = std::min(count, fade.samples.size() - fade.at);
    for (std::size_t i = 0; i < take; ++i) mix_[i] += fade.samples[fade.at + i];
    fade.at += take;
    fade.done = fade.at == fade.samples.size();
  }
  // Runs even when no voice sounds, because the limiter's delay still holds earlier frames that
  // only further input pushes out.
  limiter_.process(mix_.data(), frames, out);
}

}  // namespace rt

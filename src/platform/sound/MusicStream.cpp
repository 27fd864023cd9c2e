#include "platform/sound/MusicStream.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace rt {

namespace {

// The SDL name of a WAV file's samples; 0 when SDL cannot convert them.
SDL_AudioFormat sdlFormat(const WavFormat& wav) {
  if (wav.encoding == WavFormat::Encoding::Float) return wav.bits == 32 ? AUDIO_F32LSB : 0;
  switch (wav.bits) {
    case 8:
      return AUDIO_U8;
    case 16:
      return AUDIO_S16LSB;
    case 32:
      return AUDIO_S32LSB;
    default:
      return 0;
  }
}

// About READ_FRAMES, and a whole multiple of the frames that become a whole number of frames at
// the device's rate.
std::size_t blockFrames(int from, int to) {
  const std::size_t step = static_cast<std::size_t>(from / std::gcd(from, to));
  if (step > MusicStream::READ_FRAMES * 16) return MusicStream::READ_FRAMES;
  return std::max<std::size_t>(1, MusicStream::READ_FRAMES / step) * step;
}

}  // namespace

std::unique_ptr<MusicStream> MusicStream::open(const std::string& path, const WavFormat& wav,
                                               const OutputFormat& out, int repeats) {
  const SDL_AudioFormat from = sdlFormat(wav);
  if (!from || wav.channels > 2 || wav.dataBytes == 0) return nullptr;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return nullptr;
  SDL_AudioStream* converter = SDL_NewAudioStream(from, static_cast<Uint8>(wav.channels), wav.rate,
                                                  out.format, static_cast<Uint8>(out.channels), out.rate);
  if (!converter || std::fseek(file, static_cast<long>(wav.dataOffset), SEEK_SET) != 0) {
    if (converter) SDL_FreeAudioStream(converter);
    std::fclose(file);
    return nullptr;
  }
  return std::unique_ptr<MusicStream>(new MusicStream(file, converter, path, wav, out, repeats));
}

MusicStream::MusicStream(std::FILE* file, _SDL_AudioStream* converter, std::string path, const WavFormat& wav,
                         const OutputFormat& out, int repeats)
    : file_(file),
      converter_(converter),
      path_(std::move(path)),
      wav_(wav),
      outFrameBytes_(SDL_AUDIO_BITSIZE(out.format) / 8 * out.channels),
      outRate_(out.rate),
      silence_(SDL_AUDIO_ISSIGNED(out.format) ? 0 : 0x80),
      block_(blockFrames(wav.rate, out.rate) * static_cast<std::size_t>(wav.frameBytes)),
      runsLeft_(static_cast<std::int64_t>(std::max(0, repeats)) + 1),
      totalFrames_(runsLeft_ *
                   static_cast<std::int64_t>(std::llround(
                       static_cast<double>(wav.dataBytes / wav.frameBytes) * out.rate / wav.rate))) {}

MusicStream::~MusicStream() {
  SDL_FreeAudioStream(converter_);
  std::fclose(file_);
}

bool MusicStream::feed() {
  if (flushed_) return false;
  const std::uint8_t silence = wav_.bits == 8 ? 0x80 : 0;
  if (runsLeft_ == 0) {
    // The converter holds back the last frames it has been given until more follow, and a
    // flush does not always let them out: a block of silence after the end does.
    std::memset(block_.data(), silence, block_.size());
    SDL_AudioStreamPut(converter_, block_.data(), static_cast<int>(block_.size()));
    finish(false);
    return true;  // the converter's tail is still to come
  }
  // Every block is whole, across the seam of a loop too: the converter changes the rate of
  // each block on its own, and only blocks of the same whole length keep it in step.
  std::size_t filled = 0;
  bool broken = false;
  while (filled < block_.size() && runsLeft_ > 0) {
    const std::size_t want = static_cast<std::size_t>(
        std::min<std::uint64_t>(block_.size() - filled, wav_.dataBytes - readInRun_));
    const std::size_t got = std::fread(block_.data() + filled, 1, want, file_);
    filled += got;
    readInRun_ += got;
    if (got < want) {
      broken = true;
      break;
    }
    if (readInRun_ == wav_.dataBytes && --runsLeft_ > 0) {
      readInRun_ = 0;
      if (std::fseek(file_, static_cast<long>(wav_.dataOffset), SEEK_SET) != 0) {
        broken = true;
        break;
      }
    }
  }
  filled -= filled % static_cast<std::size_t>(wav_.frameBytes);
  std::memset(block_.data() + filled, silence, block_.size() - filled);
  if (SDL_AudioStreamPut(converter_, block_.data(), static_cast<int>(block_.size())) != 0) broken = true;
  if (broken) finish(true);
  return true;
}

void MusicStream::finish(bool failed) {
  SDL_AudioStreamFlush(converter_);
  flushed_ = true;
  if (failed) failed_.store(true, std::memory_order_release);
}

void MusicStream::fill(std::uint8_t* out, int bytes) {
  // Never more than the runs hold: what the converter gives after them is only its tail.
  const std::int64_t left = totalFrames_ - framesOut_.load(std::memory_order_relaxed);
  const int wanted =
      static_cast<int>(std::min<std::int64_t>(bytes / outFrameBytes_, std::max<std::int64_t>(left, 0))) *
      outFrameBytes_;
  int done = 0;
  while (done < wanted) {
    const int available = SDL_AudioStreamAvailable(converter_);
    if (available >= wanted - done || (flushed_ && available > 0)) {
      const int got = SDL_AudioStreamGet(converter_, out + done, std::min(available, wanted - done));
      if (got <= 0) break;
      done += got;
    } else if (!feed()) {
      break;
    }
  }
  if (done < bytes) std::memset(out + done, silence_, static_cast<std::size_t>(bytes - done));
  const std::int64_t played =
      framesOut_.fetch_add(done / outFrameBytes_, std::memory_order_relaxed) + done / outFrameBytes_;
  if (played >= totalFrames_ || (flushed_ && SDL_AudioStreamAvailable(converter_) == 0))
    ended_.store(true, std::memory_order_release);
}

double MusicStream::position() const {
  const double run = wav_.seconds();
  if (run <= 0) return 0;
  return std::fmod(static_cast<double>(framesOut_.load(std::memory_order_relaxed)) / outRate_, run);
}

}  // namespace rt

#pragma once
// A long sound played straight from its WAV file: the audio device asks for a buffer at a time
// and the stream reads the next piece of the file, converts it to the device's format (rate,
// channels, encoding) and hands it over, going round the file for each repeat. Only a small
// read buffer and the converter's state are held, never the decoded sound.
//
// Threads: the stream is opened and destroyed on the game's thread; fill() runs under the
// mixer's lock, on the audio thread while the device plays it, or on the game's thread when a
// stopped voice takes its last milliseconds to fade out. ended(), failed() and position() may be
// read from any thread.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/WavFormat.hpp"

struct _SDL_AudioStream;

namespace rt {

// The device's sample format, as SDL names it.
struct OutputFormat {
  std::uint16_t format;
  int channels;
  int rate;
};

class MusicStream {
 public:
  // Opens the file for `repeats` more runs after the first; nullptr when the file cannot be
  // opened or its format cannot be converted.
  static std::unique_ptr<MusicStream> open(const std::string& path, const WavFormat& wav,
                                           const OutputFormat& out, int repeats);
  ~MusicStream();
  MusicStream(const MusicStream&) = delete;
  MusicStream& operator=(const MusicStream&) = delete;

  // Writes `bytes` of sound in the device's format: the next part of the file, and silence
  // once the last run is over.
  void fill(std::uint8_t* out, int bytes);

  // Every run has been handed out.
  bool ended() const { return ended_.load(std::memory_order_acquire); }
  // The file broke off or could not be read; the stream ended there.
  bool failed() const { return failed_.load(std::memory_order_acquire); }
  // Seconds into the current run, from what has been handed to the device.
  double position() const;
  const std::string& path() const { return path_; }

  static constexpr std::size_t READ_FRAMES = 4096;

 private:
  MusicStream(std::FILE* file, _SDL_AudioStream* converter, std::string path, const WavFormat& wav,
              const OutputFormat& out, int repeats);
  // Puts the next piece of the file into the converter; false when there is nothing more.
  bool feed();
  void finish(bool failed);

  std::FILE* file_;
  _SDL_AudioStream* converter_;
  std::string path_;
  WavFormat wav_;
  int outFrameBytes_;
  int outRate_;
  std::uint8_t silence_;
  std::vector<std::uint8_t> block_;
  std::int64_t runsLeft_;        // including the one being read
  std::int64_t totalFrames_;     // of every run, at the device's rate
  std::uint64_t readInRun_ = 0;  // bytes of the data read in the current run
  bool flushed_ = false;
  std::atomic<std::int64_t> framesOut_{0};
  std::atomic<bool> ended_{false};
  std::atomic<bool> failed_{false};
};

}  // namespace rt

// The audio thread's work: SoundMixer mixing one second of the game's own sounds (music streamed
// from its WAV file, effects decoded, 44 100 Hz stereo) into device buffers of 1024 frames,
// through its PeakLimiter; and the limiter alone on a second of quiet and of loud sound.
//
// Scenes, each one second, as the game plays them:
//   music      the menu's music alone
//   crossfade  the menu's music fading out over 0.4 s in steps of a frame (24 a second) while
//              the map's music starts: the sum goes over the ceiling, so the limiter works
//   shots      level music with a shot every 0.25 s, each followed by a wall hit and a ball hit,
//              and a break: up to eight voices at once
// Every iteration starts the scene afresh (streams opened, effects started) outside the timing:
// the time of one is what a second of that sound costs the audio thread.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/AssetLocator.hpp"
#include "platform/sound/MusicStream.hpp"
#include "platform/sound/PeakLimiter.hpp"
#include "platform/sound/SoundMixer.hpp"
#include "platform/sound/WavFormat.hpp"

namespace {

constexpr int RATE = 44100;
constexpr int CHANNELS = 2;
constexpr int BUFFER = 1024;  // frames: the device's buffer
const rt::OutputFormat OUT{AUDIO_S16SYS, CHANNELS, RATE};

std::string soundPath(const std::string& asset) {
  const auto path = rt::AssetLocator::find("sounds/" + asset + ".wav");
  if (!path) {
    std::fprintf(stderr, "bench_sound: sounds/%s.wav is in none of the asset folders\n", asset.c_str());
    std::exit(1);
  }
  return *path;
}

// An effect decoded to the device's format, as the backend holds it.
const std::vector<std::int16_t>& effect(const std::string& asset) {
  static std::map<std::string, std::vector<std::int16_t>> decoded;
  auto it = decoded.find(asset);
  if (it != decoded.end()) return it->second;
  SDL_AudioSpec spec;
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV(soundPath(asset).c_str(), &spec, &data, &bytes)) {
    std::fprintf(stderr, "bench_sound: %s: %s\n", asset.c_str(), SDL_GetError());
    std::exit(1);
  }
  SDL_AudioCVT cvt;
  SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, OUT.format, CHANNELS, RATE);
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(bytes) * std::max(1, cvt.len_mult));
  std::copy(data, data + bytes, buffer.begin());
  SDL_FreeWAV(data);
  cvt.buf = buffer.data();
  cvt.len = static_cast<int>(bytes);
  if (cvt.needed) SDL_ConvertAudio(&cvt);
  const std::size_t out = static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len) / sizeof(std::int16_t);
  std::vector<std::int16_t> samples(out);
  std::copy_n(reinterpret_cast<const std::int16_t*>(buffer.data()), out, samples.begin());
  return decoded.emplace(asset, std::move(samples)).first->second;
}

int startMusic(rt::SoundMixer& mixer, const std::string& asset, double volume) {
  const std::string path = soundPath(asset);
  const auto wav = rt::WavFormat::read(path);
  auto stream = wav ? rt::MusicStream::open(path, *wav, OUT, 2147483647) : nullptr;
  if (!stream) {
    std::fprintf(stderr, "bench_sound: cannot stream %s\n", path.c_str());
    std::exit(1);
  }
  return mixer.startStream(std::move(stream), volume);
}

void startEffect(rt::SoundMixer& mixer, const std::string& asset, double volume) {
  const auto& samples = effect(asset);
  mixer.startDecoded(samples.data(), samples.size() / CHANNELS, 0, volume);
}

// What happens at the start of one buffer of a scene's second.
using Scene = void (*)(rt::SoundMixer&, int buffer, std::vector<int>& voices);

void music(rt::SoundMixer& mixer, int buffer, std::vector<int>& voices) {
  if (buffer == 0) voices.push_back(startMusic(mixer, "MenuMusic", 1));
}

void crossfade(rt::SoundMixer& mixer, int buffer, std::vector<int>& voices) {
  if (buffer == 0) voices.push_back(startMusic(mixer, "MenuMusic", 1));
  // The switch comes after a quarter of a second; the fade is stepped on the game's frames.
  const double t = static_cast<double>(buffer) * BUFFER / RATE - 0.25;
  if (t >= 0 && voices.size() == 1) voices.push_back(startMusic(mixer, "MapMusic", 1));
  if (t >= 0 && t <= 0.4) {
    const double frame = std::floor(t * 24) / 24;
    mixer.setVolume(voices[0], 1 - frame / 0.4);
  } else if (t > 0.4 && mixer.isPlaying(voices[0])) {
    mixer.halt(voices[0]);
  }
}

void shots(rt::SoundMixer& mixer, int buffer, std::vector<int>& voices) {
  if (buffer == 0) voices.push_back(startMusic(mixer, "GameMusic1", 1));
  const int quarter = RATE / 4 / BUFFER + 1;  // buffers between two shots
  const int at = buffer % quarter;
  if (at == 0) startEffect(mixer, "ShotSound", 1);
  if (at == 3) startEffect(mixer, "WallHitSound", 1);
  if (at == 6) startEffect(mixer, "BallHitSound", 1);
  if (buffer == 20) startEffect(mixer, "BreakSound", 1);
}

void mixSecond(benchmark::State& state, Scene scene) {
  SDL_Init(0);
  std::vector<std::int16_t> out(static_cast<std::size_t>(BUFFER * CHANNELS));
  const int buffers = (RATE + BUFFER - 1) / BUFFER;
  for (auto _ : state) {
    state.PauseTiming();
    auto mixer = std::make_unique<rt::SoundMixer>(RATE, CHANNELS);
    std::vector<int> voices;
    state.ResumeTiming();
    for (int b = 0; b < buffers; ++b) {
      scene(*mixer, b, voices);
      mixer->render(out.data(), BUFFER);
      benchmark::DoNotOptimize(out.data());
    }
    state.PauseTiming();
    mixer.reset();  // closes the streams
    state.ResumeTiming();
  }
}

void BM_MixSecond_music(benchmark::State& state) { mixSecond(state, music); }
void BM_MixSecond_crossfade(benchmark::State& state) { mixSecond(state, crossfade); }
void BM_MixSecond_shots(benchmark::State& state) { mixSecond(state, shots); }
BENCHMARK(BM_MixSecond_music)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixSecond_crossfade)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixSecond_shots)->Unit(benchmark::kMillisecond);

// The limiter alone on a second of a 440 Hz tone: quiet (-12 dBFS peaks, every sample passes as
// it came) or loud (peaks at 1.5 times full scale, held down all the time).
void BM_PeakLimiter(benchmark::State& state) {
  const float peak = state.range(0) == 0 ? 0.25f : 1.5f;
  std::vector<float> in(static_cast<std::size_t>(RATE * CHANNELS));
  for (int f = 0; f < RATE; ++f)
    for (int c = 0; c < CHANNELS; ++c)
      in[static_cast<std::size_t>(f * CHANNELS + c)] =
          peak * static_cast<float>(std::sin(2 * M_PI * 440 * f / RATE));
  std::vector<std::int16_t> out(static_cast<std::size_t>(BUFFER * CHANNELS));
  rt::PeakLimiter limiter(RATE, CHANNELS);
  for (auto _ : state) {
    for (int f = 0; f < RATE; f += BUFFER) {
      limiter.process(in.data() + static_cast<std::ptrdiff_t>(f) * CHANNELS, std::min(BUFFER, RATE - f),
                      out.data());
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetLabel(state.range(0) == 0 ? "quiet" : "loud");
}
BENCHMARK(BM_PeakLimiter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

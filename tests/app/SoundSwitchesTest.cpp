// What the player hears at every change of screen and at the menu's sound switch: the whole game
// on the headless host, its sounds mixed by the game's own mixer step by step with the game's
// clock, as the device would play them (the device itself plays silence). At every switch no
// sample clips, no sound stops in one sample, and no step between two samples stands far above
// the music's own steps around it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/GameClasses.hpp"
#include "app/Main.hpp"
#include "common/AudioDriver.hpp"
#include "common/ShownChild.hpp"
#include "platform/anim/Anim.hpp"
#include "platform/device/UrlOpener.hpp"
#include "platform/host/HeadlessHost.hpp"
#include "platform/sound/MixerBackend.hpp"
#include "platform/sound/SilentBackend.hpp"
#include "platform/sound/SoundRegistry.hpp"
#include "platform/storage/Storage.hpp"
#include "play/GameDialog.hpp"
#include "play/GameState.hpp"
#include "storage/TempDir.hpp"

namespace {

// The game, and everything its mixer made since it started.
class HeardGame {
 public:
  explicit HeardGame(const std::filesystem::path& saves) {
    auto backend = std::make_unique<rt::MixerBackend>(rt::MixerBackend::Output::Pulled);
    mixer_ = backend.get();
    rt::SoundRegistry::useBackend(std::move(backend));
    rt::UrlOpener::replaceShared(std::make_unique<rt::RecordingUrlOpener>());
    GameClasses::registerWith(host.library());
    MainSetup setup = MainSetup::standard(host.stage(), host.library());
    setup.storage = std::make_shared<rt::Storage>(saves);
    main = Main::create(std::move(setup));
    frames(2);
  }
  ~HeardGame() {
    // The mixer goes with the game, before the program's end takes the device away.
    rt::SoundRegistry::useBackend(std::make_unique<rt::SilentBackend>(rt::Anim::clock()));
  }
  HeardGame(const HeardGame&) = delete;
  HeardGame& operator=(const HeardGame&) = delete;

  bool open() const { return mixer_->isOpen(); }

  // Frames of the game, each followed by the sound of its time.
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      host.frame();
      if (!open()) continue;
      const auto upTo = static_cast<std::size_t>(std::llround(host.now() * mixer_->rate() / 1000.0));
      const std::size_t channels = static_cast<std::size_t>(mixer_->channels());
      while (heard.size() / channels < upTo) {
        const std::size_t piece = std::min<std::size_t>(upTo - heard.size() / channels, 1024);
        const std::size_t at = heard.size();
        heard.resize(at + piece * channels);
        mixer_->render(heard.data() + at, static_cast<int>(piece));
      }
    }
  }
  void runFor(double seconds) {
    for (const double end = host.now() + seconds * 1000; host.now() < end;) frames(1);
  }
  bool waitFor(ScreenKind kind) {
    for (int i = 0; i < 600; ++i) {
      if (main->currentKind() == kind && main->loopRunning()) return true;
      frames(1);
    }
    return false;
  }
  // Clicks a shown object of the screen, or of one of its parts; false when none shows.
  bool click(const std::string& name) { return click(main->currentState(), name); }
  bool click(const std::shared_ptr<rt::DisplayObject>& root, const std::string& name) {
    return root && clickShown(host, root, name);
  }
  // Frames until an object shows and is clicked: on the play screen's panel first, when one
  // shows.
  bool clickWhenShown(const std::string& name) {
    for (int i = 0; i < 300; ++i) {
      auto play = std::dynamic_pointer_cast<GameState>(main->currentState());
      if ((play && click(play->dialogClip(), name)) || click(name)) return true;
      frames(1);
    }
    return false;
  }
  std::size_t frameNow() const { return heard.size() / static_cast<std::size_t>(std::max(1, channels())); }
  int rate() const { return mixer_->rate(); }
  int channels() const { return mixer_->channels(); }

  rt::HeadlessHost host{rt::HeadlessOptions{584, 853, {}, 7}};
  std::shared_ptr<Main> main;
  std::vector<std::int16_t> heard;

 private:
  rt::MixerBackend* mixer_ = nullptr;
};

// A switch, and the stretch of sound from just before it until the next screen has sounded a
// while.
struct Switch {
  std::string what;
  std::size_t from, to;  // frames
};

// What a stretch of the recording sounds like at its worst.
struct Faults {
  int clipped = 0;
  // The largest step between two samples, over the largest step of the music around it.
  double worstStep = 0;
  std::size_t worstAt = 0;
  // The largest sample just before the sound falls silent for 10 ms.
  int hardStop = 0;
  std::size_t hardStopAt = 0;
};

class Recording {
 public:
  Recording(const std::vector<std::int16_t>& heard, int channels, int rate)
      : heard_(heard),
        channels_(channels),
        block_(static_cast<std::size_t>(rate / 1000)),
        silent_(static_cast<std::size_t>(rate / 100)) {
    const std::size_t frames = heard.size() / static_cast<std::size_t>(channels);
    steps_.assign(frames, 0);
    for (std::size_t f = 0; f + 1 < frames; ++f)
      for (int c = 0; c < channels; ++c)
        steps_[f] = std::max(steps_[f], std::abs(sample(f + 1, c) - sample(f, c)));
    blocks_.assign(frames / block_ + 1, 0);
    for (std::size_t f = 0; f < frames; ++f) blocks_[f / block_] = std::max(blocks_[f / block_], steps_[f]);
    zerosFrom_.assign(frames + 1, 0);
    for (std::size_t f = frames; f-- > 0;) {
      bool zero = true;
      for (int c = 0; c < channels; ++c) zero = zero && sample(f, c) == 0;
      zerosFrom_[f] = zero ? zerosFrom_[f + 1] + 1 : 0;
    }
  }

  Faults faults(std::size_t from, std::size_t to) const {
    Faults faults;
    to = std::min(to, steps_.size());
    for (std::size_t f = from; f < to; ++f) {
      for (int c = 0; c < channels_; ++c)
        if (std::abs(sample(f, c)) >= 32767) ++faults.clipped;
      // The music's own steps: those 1 to 20 ms before and after this one.
      const std::size_t b = f / block_;
      int own = 0;
      for (std::size_t k = 2; k <= 20; ++k) {
        if (b >= k) own = std::max(own, blocks_[b - k]);
        if (b + k < blocks_.size()) own = std::max(own, blocks_[b + k]);
      }
      // Below 1% of full scale a step is no fault, whatever is around it.
      const double ratio = static_cast<double>(steps_[f]) / std::max(own, 328);
      if (ratio > faults.worstStep) {
        faults.worstStep = ratio;
        faults.worstAt = f;
      }
      if (zerosFrom_[f] == 0 && zerosFrom_[f + 1] >= silent_)
        for (int c = 0; c < channels_; ++c)
          if (std::abs(sample(f, c)) > faults.hardStop) {
            faults.hardStop = std::abs(sample(f, c));
            faults.hardStopAt = f;
          }
    }
    return faults;
  }

 private:
  int sample(std::size_t frame, int channel) const {
    return heard_[frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel)];
  }
  const std::vector<std::int16_t>& heard_;
  int channels_;
  std::size_t block_, silent_;
  std::vector<int> steps_;              // from each frame to the next, the larger of the channels'
  std::vector<int> blocks_;             // the largest step of each ms
  std::vector<std::size_t> zerosFrom_;  // frames of silence from each frame on
};

// One press of the player's, the screen it leads to, and how long the sound after it is heard
// (with shots into the field at the end, on the play screen).
struct Press {
  const char* what;
  const char* name;
  ScreenKind screen;
  double listen;
  int shots;
};

const Press kPresses[] = {
    {"sound switch off", "sound_btn", ScreenKind::Menu, 1, 0},
    {"sound switch on", "sound_btn", ScreenKind::Menu, 1.5, 0},
    {"menu to map", "start_btn", ScreenKind::Map, 1.5, 0},
    {"map to pre-level", "l1", ScreenKind::Loading, 4, 0},
    {"pre-level to level", "play_btn", ScreenKind::Game, 1.5, 4},
    {"pause panel", "menu_btn", ScreenKind::Game, 1.5, 0},
    {"restart to pre-level", "restart_btn", ScreenKind::Loading, 4, 0},
    {"pre-level to level again", "play_btn", ScreenKind::Game, 1.5, 4},
    {"pause panel again", "menu_btn", ScreenKind::Game, 1.5, 0},
    {"level to map", "menu_btn", ScreenKind::Map, 1.5, 0},
};

TEST(SoundSwitches, NoSwitchClicksOrClips) {
  TempDir saves;
  HeardGame game(saves.path());
  ASSERT_TRUE(game.open()) << "the mixer does not open on the audio driver " << audioDriver();
  ASSERT_EQ(game.main->currentKind(), ScreenKind::Menu);
  game.runFor(1.5);  // the menu's music
  // Each press, and the sound from just before it until the screen it leads to has sounded.
  std::vector<Switch> switches;
  for (const Press& press : kPresses) {
    const std::size_t from = game.frameNow() - static_cast<std::size_t>(game.rate() / 10);
    ASSERT_TRUE(game.clickWhenShown(press.name)) << press.what;
    ASSERT_TRUE(game.waitFor(press.screen)) << press.what;
    game.runFor(press.listen);
    for (int shot = 0; shot < press.shots; ++shot) {
      game.host.click(230 + 40 * shot, 300);
      game.runFor(1.2);
    }
    switches.push_back({press.what, from, game.frameNow()});
  }

  ASSERT_GT(game.heard.size(), 0u);
  const Recording heard(game.heard, game.channels(), game.rate());
  const std::size_t all = game.frameNow();
  EXPECT_EQ(heard.faults(0, all).clipped, 0) << "clipped samples in " << all / game.rate() << " s of play";
  for (const Switch& s : switches) {
    const Faults f = heard.faults(s.from, s.to);
    EXPECT_EQ(f.clipped, 0) << s.what;
    EXPECT_LT(f.worstStep, 2.0) << s.what << ": a step " << f.worstStep << " times the music's own, at "
                                << static_cast<double>(f.worstAt) / game.rate() << " s";
    EXPECT_LE(f.hardStop, 328) << s.what << ": falls silent from " << f.hardStop << " at "
                               << static_cast<double>(f.hardStopAt) / game.rate() << " s";
  }
}

}  // namespace

// Start-up and memory of the whole game on the headless host.
//
// Start-up: from nothing to the first rendered frame of the menu (clip library with the
// generated level layouts, levels document, progress, Main's set-up, the first frames), and
// entering a level's play screen (its layout clip, the GameState, the first rendered frame) for
// a small and a dense level. The in-process figures repeat the work in a warm process; the
// "Cold" ones run it once in a fresh process of this program (fonts, caches and the allocator
// as a player's first start finds them).
//
// Memory: resident memory (VmRSS, and its peak VmHWM from /proc/self/status) and the heap in use
// (mallinfo2), each measured in a fresh process of this program: after start-up, after 30 s of
// virtual time of a level with shots, and after each of 5 restarts of the level through the
// game's own panels and pre-level screen. They are printed as counters; nothing is asserted.
//
// The promotion board's picture: the pre-level screen in a fresh process whose board document
// and picture come from a server in that process, with a small picture, files that declare
// 4096 x 4096 pixels and one at the board's cap; the process's peak memory and its longest frame
// until the picture is shown or refused.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/GameClasses.hpp"
#include "app/Main.hpp"
#include "board/BitmapCache.hpp"
#include "common/ShownChild.hpp"
#include "core/LevelsReader.hpp"
#include "core/Stats.hpp"
#include "frontend/LoadingScreen.hpp"
#include "frontend/LoadingState.hpp"
#include "net/LocalHttpServer.hpp"
#include "net/TestPictures.hpp"
#include "platform/device/UrlOpener.hpp"
#include "platform/display/render/RenderSurface.hpp"
#include "platform/host/HeadlessHost.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/storage/Storage.hpp"
#include "play/GameDialog.hpp"
#include "play/GameState.hpp"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// ---- memory ----

struct Memory {
  double rssMiB = 0;   // VmRSS
  double peakMiB = 0;  // VmHWM
  double heapMiB = 0;  // bytes handed out by malloc and not yet freed
};

Memory memoryNow() {
  Memory m;
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    double kb = 0;
    if (std::sscanf(line.c_str(), "VmRSS: %lf kB", &kb) == 1) m.rssMiB = kb / 1024;
    if (std::sscanf(line.c_str(), "VmHWM: %lf kB", &kb) == 1) m.peakMiB = kb / 1024;
  }
  // In use from the arenas plus the large blocks malloc maps on their own (pictures).
  const auto info = mallinfo2();
  m.heapMiB = static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
  return m;
}

// ---- figures a scenario prints, one "name value" a line ----

void figure(const std::string& name, double value) { std::printf("figure %s %.3f\n", name.c_str(), value); }

void figures(const std::string& prefix, const Memory& m) {
  figure(prefix + "_rss_MiB", m.rssMiB);
  figure(prefix + "_peak_MiB", m.peakMiB);
  figure(prefix + "_heap_MiB", m.heapMiB);
}

// ---- the game on the headless host ----

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "frostpop-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The times of the steps of one start.
struct StartTimes {
  double library = 0;  // the host: services reset, stage, clip library loaded from every clip folder
  double setup = 0;    // code classes registered, the levels document read, the progress folder
  double main = 0;     // Main made: levels parsed, progress read, platform glue
  double frames = 0;   // the first frames: the first screen built and entered
  double render = 0;   // the first frame drawn
  double total() const { return library + setup + main + frames + render; }
};

// The whole game (Main and its screen flow) on a fresh progress record, every frame drawn as the
// window host draws it: over the last frame, into one surface of the screen's size.
class Game {
 public:
  Game(ScreenKind first, const std::string& level, StartTimes& times, int width = 584, int height = 853)
      : surface(width, height) {
    rt::UrlOpener::replaceShared(std::make_unique<rt::RecordingUrlOpener>());
    auto start = Clock::now();
    rt::HeadlessOptions options;
    options.seed = 7;
    options.screenWidth = width;
    options.screenHeight = height;
    host = std::make_unique<rt::HeadlessHost>(options);
    times.library = msSince(start);

    start = Clock::now();
    GameClasses::registerWith(host->library());
    MainSetup setup = MainSetup::standard(host->stage(), host->library());
    setup.storage = std::make_shared<rt::Storage>(saves.path());
    setup.firstScreen = first;
    setup.firstLevel = level;
    times.setup = msSince(start);

    start = Clock::now();
    main = Main::create(std::move(setup));
    times.main = msSince(start);

    // The first frame builds the screen, the second enters it.
    start = Clock::now();
    host->frames(2);
    times.frames = msSince(start);

    start = Clock::now();
    host->runtime().render(surface);
    benchmark::DoNotOptimize(surface.data());
    times.render = msSince(start);
  }
  ~Game() {
    if (main) host->stage()->removeChild(main);
    main.reset();
    host.reset();
  }

  void frame() {
    host->frame();
    host->runtime().render(surface);
  }
  void runFor(double seconds) {
    const double end = host->now() + seconds * 1000;
    while (host->now() < end - 1e-6) frame();
  }
  std::shared_ptr<GameState> play() const {
    return std::dynamic_pointer_cast<GameState>(main->currentState());
  }
  bool waitFor(ScreenKind kind, double seconds = 6) {
    for (double t = 0; t < seconds; t += 0.05) {
      if (main->currentKind() == kind && main->loopRunning()) return true;
      runFor(0.05);
    }
    return false;
  }
  bool click(const std::shared_ptr<rt::DisplayObject>& root, const std::string& name) {
    return clickShown(*host, root, name);
  }

  // Shots across the field for `seconds`, a press a second while the level is played; the presses.
  int shoot(double seconds) {
    int shots = 0;
    const double end = host->now() + seconds * 1000;
    runFor(0.6);  // the first ball slides into the launcher
    while (host->now() < end) {
      auto game = play();
      if (game && !game->levelResult() && !game->isPaused()) {
        const double x = 292 + 210 * std::sin(0.9 * shotsFired);
        host->move(x, 300);
        host->press();
        frame();
        host->release();
        ++shots;
        ++shotsFired;
      }
      runFor(1);
    }
    return shots;
  }

  static bool fail(const std::string& why) {
    std::cerr << "restart: " << why << "\n";
    return false;
  }

  // Restarts the level from the panel it shows (or the pause panel), through the pre-level
  // screen, into a new play screen; false when a step does not come.
  bool restart() {
    auto game = play();
    if (!game) return false;
    if (!game->levelResult()) host->click(36, 36);  // pause
    std::string panel;
    for (int i = 0; i < 60 && panel.empty(); ++i) {
      runFor(0.1);
      if (game->dialogClip() && game->dialogClip()->visible()) panel = game->panelShown();
    }
    if (panel.empty()) return fail("no panel opened");
    runFor(1);  // the panel settles
    if (!click(game->dialogClip(), "restart_btn"))
      return fail("no restart button on the " + panel + " panel");
    if (!waitFor(ScreenKind::Loading)) return fail("no pre-level screen after the " + panel + " panel");
    runFor(4);  // the play button slides in
    if (!click(main->currentState(), "play_btn")) return fail("no play button on the pre-level screen");
    return waitFor(ScreenKind::Game) || fail("no play screen after the play button");
  }

  TempFolder saves;
  std::unique_ptr<rt::HeadlessHost> host;
  std::shared_ptr<Main> main;
  rt::RenderSurface surface;
  int shotsFired = 0;
};

// ---- scenarios, each run alone in a fresh process of this program ----

// Start-up to the menu's first frame: the times of its steps and the memory then.
int startUpScenario() {
  StartTimes times;
  Game game(ScreenKind::Menu, "", times);
  figure("library_ms", times.library);
  figure("setup_ms", times.setup);
  figure("main_ms", times.main);
  figure("frames_ms", times.frames);
  figure("render_ms", times.render);
  figure("total_ms", times.total());
  figure("menu", game.main->currentKind() == ScreenKind::Menu ? 1 : 0);
  figures("menu", memoryNow());
  return 0;
}

// The game started on a level's play screen, played for 30 s with shots, then restarted five
// times (each restart played 10 s with shots).
int playScenario(const std::string& level) {
  StartTimes times;
  Game game(ScreenKind::Game, level, times);
  if (!game.play()) {
    std::cerr << "no play screen for " << level << "\n";
    return 1;
  }
  figure("enter_ms", times.total());
  figures("entered", memoryNow());
  std::vector<std::weak_ptr<GameState>> screens{game.play()};
  figure("shots", game.shoot(30));
  figures("played30s", memoryNow());
  for (int i = 1; i <= 5; ++i) {
    if (!game.restart()) {
      std::cerr << "restart " << i << " did not reach a new play screen\n";
      return 1;
    }
    screens.push_back(game.play());
    game.shoot(10);
    const Memory m = memoryNow();
    figure("restart" + std::to_string(i) + "_rss_MiB", m.rssMiB);
    figure("restart" + std::to_string(i) + "_heap_MiB", m.heapMiB);
  }
  figure("final_peak_MiB", memoryNow().peakMiB);
  int alive = 0;
  for (const auto& s : screens) alive += s.expired() ? 0 : 1;
  // Only the screen being played should be left.
  figure("play_screens_alive", alive);
  return 0;
}

// The pre-level screen of l1 with its promotion board on a server of this process, which serves
// the board document and, as its picture, the bytes of `file`. Frames run (a few ms of real time
// apart, for the downloads) until the picture is shown or its download has ended, or 5 s; then
// five frames more. Figures: `shown` (1 or 0), `longest_frame_ms` (a frame, drawing included),
// the memory then (`board_peak_MiB` is the process's VmHWM).
int boardPictureScenario(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  LocalHttpServer server({{"/picture", LocalHttpServer::reply(200, bytes.str())}});
  server.setReply(PromotionBoard::BOARD_PATH,
                  LocalHttpServer::reply(200, "<b><Unit><image>" + server.url("/picture") +
                                                  "</image><appId>x</appId></Unit></b>"));
  TempFolder assets;  // settings.json alone: the board's server is this one
  std::ofstream(assets.path() / "settings.json") << "{\"promotionServer\": \"" << server.url("") << "\"}";
  ::setenv("FROSTPOP_ASSETS", assets.path().c_str(), 1);

  StartTimes times;
  Game game(ScreenKind::Loading, "l1", times);
  auto state = std::dynamic_pointer_cast<LoadingState>(game.main->currentState());
  auto screen = state ? std::dynamic_pointer_cast<LoadingScreen>(state->loadingScreen()) : nullptr;
  if (!screen) {
    std::cerr << "no pre-level screen\n";
    return 1;
  }
  double longest = 0;
  auto timedFrame = [&] {
    const auto start = Clock::now();
    game.frame();
    longest = std::max(longest, msSince(start));
  };
  const auto guard = Clock::now() + std::chrono::seconds(5);
  while (Clock::now() < guard && !screen->pic() &&
         !(screen->boardRead() && rt::HttpClient::shared().activeCount() == 0)) {
    timedFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  for (int i = 0; i < 5; ++i) timedFrame();
  figure("shown", screen->pic() ? 1 : 0);
  figure("longest_frame_ms", longest);
  figures("board", memoryNow());
  return 0;
}

// Runs this program again with a scenario and turns its figures into counters. The benchmark's
// time is the child's, from its start to its first figure (start-up done, memory not yet read).
void runScenario(benchmark::State& state, const std::vector<std::string>& scenario) {
  std::vector<std::string> args{"/proc/self/exe", "--scenario"};
  args.insert(args.end(), scenario.begin(), scenario.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::map<std::string, double> sums;
  for (auto _ : state) {
    int out[2];
    if (::pipe(out) != 0) {
      state.SkipWithError("no pipe");
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    pid_t pid = 0;
    const auto start = Clock::now();
    const int spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
      ::close(out[0]);
      state.SkipWithError("cannot start the scenario");
      return;
    }
    std::string text;
    double firstFigure = -1;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(out[0], buffer, sizeof buffer)) > 0) {
      text.append(buffer, static_cast<std::size_t>(n));
      if (firstFigure < 0 && text.find("figure ") != std::string::npos) firstFigure = msSince(start);
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || firstFigure < 0) {
      state.SkipWithError("the scenario failed (see its lines above)");
      return;
    }
    state.SetIterationTime(firstFigure / 1000);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
      std::istringstream words(line);
      std::string tag, name;
      double value;
      if (words >> tag >> name >> value && tag == "figure")
        sums[name] += value;
      else if (!line.empty())
        std::cerr << line << "\n";  // the game's own lines
    }
  }
  for (const auto& [name, sum] : sums)
    state.counters[name] = benchmark::Counter(sum, benchmark::Counter::kAvgIterations);
}

// ---- benchmarks ----

// Memory first: they run in processes of their own, so the order does not matter to them, but
// their lines come first.
void BM_ColdStartUpToMenu(benchmark::State& state) { runScenario(state, {"startup"}); }
BENCHMARK(BM_ColdStartUpToMenu)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PlayAndRestartMemory(benchmark::State& state, const char* level) {
  runScenario(state, {"play", level});
}
BENCHMARK_CAPTURE(BM_PlayAndRestartMemory, l24_dense, "l24")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayAndRestartMemory, l29_small, "l29")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The board's picture, made by the tests' builders into a file for the scenario's server.
enum class BoardPicture { Small, GifDeclaring4096, JpegDeclaring4096, Png4096, PngAtTheCap };

std::string boardPictureBytes(BoardPicture kind) {
  const rt::PictureCap cap = LoadingScreen::PICTURE_CAP;
  switch (kind) {
    case BoardPicture::Small:
      return test::encodePng(test::filled(474, 236, 0x3366CC));
    case BoardPicture::GifDeclaring4096:
      return test::gif(4096, 4096, {0x3366CC}, {0});
    case BoardPicture::JpegDeclaring4096:
      return test::jpegDeclaring(4096, 4096);
    case BoardPicture::Png4096:
      return test::encodePng(test::filled(4096, 4096, 0x3366CC));
    case BoardPicture::PngAtTheCap:
      return test::encodePng(test::filled(cap.width, cap.height, 0x3366CC));
  }
  return {};
}

void BM_BoardPictureMemory(benchmark::State& state, BoardPicture kind) {
  TempFolder folder;
  const std::string file = (folder.path() / "picture").string();
  const std::string bytes = boardPictureBytes(kind);
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
  runScenario(state, {"board-picture", file});
}
BENCHMARK_CAPTURE(BM_BoardPictureMemory, small_png, BoardPicture::Small)->Iterations(3)->UseManualTime();
BENCHMARK_CAPTURE(BM_BoardPictureMemory, gif_declaring_4096, BoardPicture::GifDeclaring4096)
    ->Iterations(3)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_BoardPictureMemory, jpeg_declaring_4096, BoardPicture::JpegDeclaring4096)
    ->Iterations(3)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_BoardPictureMemory, png_4096, BoardPicture::Png4096)->Iterations(3)->UseManualTime();
BENCHMARK_CAPTURE(BM_BoardPictureMemory, png_at_the_cap, BoardPicture::PngAtTheCap)
    ->Iterations(3)
    ->UseManualTime();

// Start-up to the menu's first frame, again and again in this process. Counters: the steps.
void BM_StartUpToMenu(benchmark::State& state) {
  StartTimes sum;
  for (auto _ : state) {
    StartTimes times;
    {
      Game game(ScreenKind::Menu, "", times);
      if (game.main->currentKind() != ScreenKind::Menu) {
        state.SkipWithError("the first screen is not the menu");
        return;
      }
      state.SetIterationTime(times.total() / 1000);
    }
    sum.library += times.library;
    sum.setup += times.setup;
    sum.main += times.main;
    sum.frames += times.frames;
    sum.render += times.render;
  }
  auto avg = [](double v) { return benchmark::Counter(v, benchmark::Counter::kAvgIterations); };
  state.counters["library_ms"] = avg(sum.library);
  state.counters["setup_ms"] = avg(sum.setup);
  state.counters["main_ms"] = avg(sum.main);
  state.counters["frames_ms"] = avg(sum.frames);
  state.counters["render_ms"] = avg(sum.render);
}
BENCHMARK(BM_StartUpToMenu)->UseManualTime()->Unit(benchmark::kMillisecond);

// Entering a level's play screen on a loaded game: the layout clip on the level's frame, the
// GameState, its first frame and its first drawing. The game's own objects (library, levels,
// progress) stay from one entry to the next, as they do in the game. Counters: made_ms (layout
// clip and GameState), frame_ms (Enter, the first update and the stage's frame), render_ms.
void BM_EnterLevel(benchmark::State& state, const char* level) {
  rt::HeadlessOptions options;
  options.seed = 7;
  rt::HeadlessHost host(options);
  auto& library = host.library();
  GameClasses::registerWith(library);
  BitmapCache::setLibrary(&library);
  TempFolder saves;
  std::shared_ptr<Levels> levels;
  try {
    levels = LevelsReader::read(MainSetup::standard(host.stage(), library).LevelsData, "levels.xml");
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  auto stats = std::make_shared<Stats>(levels, std::make_shared<rt::Storage>(saves.path()));
  rt::RenderSurface surface(584, 853);
  double made = 0, firstFrame = 0, drawn = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    auto layout = library.createClip("LevelsClip");
    if (!layout || !layout->gotoAndStop(level)) {
      state.SkipWithError("no layout for the level");
      return;
    }
    layout->stop();
    auto game = std::make_shared<GameState>(level, layout, stats, library);
    host.stage()->addChild(game);
    const double madeMs = msSince(start);
    game->Enter();
    game->Update(1.0 / GameState::FRAME_RATE);
    host.frame();
    const double framedMs = msSince(start);
    host.runtime().render(surface);
    benchmark::DoNotOptimize(surface.data());
    const double total = msSince(start);
    state.SetIterationTime(total / 1000);
    made += madeMs;
    firstFrame += framedMs - madeMs;
    drawn += total - framedMs;
    game->Exit();
    host.stage()->removeChild(game);
  }
  state.counters["made_ms"] = benchmark::Counter(made, benchmark::Counter::kAvgIterations);
  state.counters["frame_ms"] = benchmark::Counter(firstFrame, benchmark::Counter::kAvgIterations);
  state.counters["render_ms"] = benchmark::Counter(drawn, benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(BM_EnterLevel, l29_small, "l29")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EnterLevel, l24_dense, "l24")->UseManualTime()->Unit(benchmark::kMillisecond);

// One frame of the whole game on a level's play screen (Main's frame, the play screen's update,
// the drawing into one surface of the screen's size, as the window draws it), 30 s of virtual
// time with a shot a second. The unmasked form takes Main's stage-sized mask away, to show what
// drawing through that mask costs each frame.
void BM_GameFrame(benchmark::State& state, const char* level, bool masked, int width, int height) {
  StartTimes times;
  Game game(ScreenKind::Game, level, times, width, height);
  if (!game.play()) {
    state.SkipWithError("no play screen");
    return;
  }
  if (!masked) game.main->setMask(nullptr);
  game.runFor(0.6);
  int frames = 0;
  for (auto _ : state) {
    if (frames++ % GameState::FRAME_RATE == 0 && !game.play()->levelResult()) {
      game.host->move(292 + 210 * std::sin(0.9 * frames), 300);
      game.host->press();
      game.host->release();
    }
    game.frame();
    benchmark::DoNotOptimize(game.surface.data());
  }
}
BENCHMARK_CAPTURE(BM_GameFrame, l24_dense_584x853, "l24", true, 584, 853)
    ->Iterations(1050)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GameFrame, l24_dense_1080x1577, "l24", true, 1080, 1577)
    ->Iterations(1050)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GameFrame, l24_dense_1440x2104, "l24", true, 1440, 2104)
    ->Iterations(1050)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GameFrame, l24_dense_unmasked, "l24", false, 584, 853)
    ->Iterations(1050)
    ->Unit(benchmark::kMillisecond);

// The drawing alone of the same frames, at the design size and at a phone-sized window (the
// game's update is run between the timed drawings).
void BM_GameFrameDrawn(benchmark::State& state, const char* level) {
  StartTimes times;
  Game game(ScreenKind::Game, level, times);
  if (!game.play()) {
    state.SkipWithError("no play screen");
    return;
  }
  rt::RenderSurface surface(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  game.runFor(0.6);
  int frames = 0;
  for (auto _ : state) {
    if (frames++ % GameState::FRAME_RATE == 0 && !game.play()->levelResult()) {
      game.host->move(292 + 210 * std::sin(0.9 * frames), 300);
      game.host->press();
      game.host->release();
    }
    game.host->frame();
    auto start = Clock::now();
    game.host->runtime().render(surface);
    benchmark::DoNotOptimize(surface.data());
    state.SetIterationTime(msSince(start) / 1000);
  }
}
BENCHMARK_CAPTURE(BM_GameFrameDrawn, l24_dense, "l24")
    ->Args({584, 853})
    ->Args({1080, 1577})
    ->Iterations(1050)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One frame of the menu or the map as the game shows them (their clips playing, the snow
// falling), drawn the same way, after 2 s of settling: 10 s of frames, no input.
void BM_ScreenFrame(benchmark::State& state, ScreenKind screen, int width, int height) {
  StartTimes times;
  Game game(screen, "", times, width, height);
  if (!game.waitFor(screen)) {
    state.SkipWithError("the screen did not come");
    return;
  }
  game.runFor(2);
  for (auto _ : state) {
    game.frame();
    benchmark::DoNotOptimize(game.surface.data());
  }
}
BENCHMARK_CAPTURE(BM_ScreenFrame, menu_584x853, ScreenKind::Menu, 584, 853)
    ->Iterations(350)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, menu_1080x1577, ScreenKind::Menu, 1080, 1577)
    ->Iterations(350)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, menu_1440x2104, ScreenKind::Menu, 1440, 2104)
    ->Iterations(350)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, map_584x853, ScreenKind::Map, 584, 853)
    ->Iterations(350)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, map_1080x1577, ScreenKind::Map, 1080, 1577)
    ->Iterations(350)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, map_1440x2104, ScreenKind::Map, 1440, 2104)
    ->Iterations(350)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--scenario") == 0) {
    const std::string name = argv[2];
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure reaches the benchmark as it is made
    int rc = 2;
    if (name == "startup") rc = startUpScenario();
    if (name == "play" && argc >= 4) rc = playScenario(argv[3]);
    if (name == "board-picture" && argc >= 4) rc = boardPictureScenario(argv[3]);
    std::fflush(stdout);
    return rc;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

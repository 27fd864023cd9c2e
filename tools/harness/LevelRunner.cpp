/*
 * Plays one level as a sprite on the host's stage and reports what happens in it. The start builds
 * the play screen, puts the runner on the stage, enters the screen and subscribes to the frame
 * event. Each frame then advances the screen by one frame's time and compares its state with what
 * was last logged. Once a result record arrives, the screen is exited, updates stop and the saved
 * progress is read back from its folder. A run that ends without a result is exited by the
 * destructor instead.
 */
#include "LevelRunner.hpp"

#include <cstdio>
#include <sstream>

#include "HarnessLog.hpp"
#include "ProgressFolder.hpp"
#include "board/Ball.hpp"
#include "board/BallView.hpp"
#include "board/BallWorld.hpp"
#include "board/BallsColors.hpp"
#include "board/BitmapCache.hpp"
#include "core/LevelText.hpp"
#include "core/LevelsReader.hpp"
#include "core/Stats.hpp"
#include "frontend/FrontendClasses.hpp"
#include "platform/device/AdService.hpp"
#include "platform/device/AssetLocator.hpp"
#include "platform/display/Event.hpp"
#include "platform/host/HeadlessHost.hpp"
#include "platform/storage/Storage.hpp"
#include "play/Cannon.hpp"
#include "play/GameDialog.hpp"
#include "play/GameState.hpp"
#include "play/PlayClasses.hpp"
#include "play/Weather.hpp"

namespace {

std::string hex(std::uint32_t color) {
  char text[16];
  std::snprintf(text, sizeof text, "#%06X", color & 0xFFFFFF);
  return text;
}

// 0 and 1 are markers for the two booster balls, not colours. Other values print without their top
// byte: 0xFF00FF00 gives "#00FF00".
std::string colorName(std::uint32_t color) {
  if (color == 0) return "removecolor";
  if (color == 1) return "anyball";
  return hex(color);
}

}  // namespace

bool LevelRunner::start(rt::HeadlessHost& host, const std::string& level, std::string& error,
                        const std::filesystem::path& progress) {
  auto runner = std::make_shared<LevelRunner>();
  if (!runner->begin(host, level, progress, error)) return false;
  host.stage()->addChild(runner);
  // Enter comes before describeStart, so the logged counts are those of the entered screen, and
  // before the frame listener is added, so Update does not run on a screen that was not entered.
  runner->_game->Enter();
  runner->describeStart();
  runner->addEventListener(rt::Event::ENTER_FRAME, runner.get(), &LevelRunner::onEnterFrame);
  return true;
}

bool LevelRunner::begin(rt::HeadlessHost& host, const std::string& level,
                        const std::filesystem::path& progress, std::string& error) {
  auto document = rt::AssetLocator::find("levels/levels.xml");
  if (!document) {
    error = "the levels document levels/levels.xml is not among the assets";
    return false;
  }
  try {
    levels = LevelsReader::readFile(std::filesystem::path(*document));
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  // An empty config is taken to mean that the document has no such level.
  if (levels->config(level).empty()) {
    error = "no level '" + level + "' in " + *document;
    return false;
  }
  auto& library = host.library();
  FrontendClasses::registerWith(library);
  PlayClasses::registerWith(library);
  BitmapCache::setLibrary(&library);
  auto layout = library.createClip("LevelsClip");
  // The level has to exist twice: in the levels document, checked above, and as a frame of this
  // clip.
  if (!layout || !layout->gotoAndStop(level)) {
    error = "the level layouts (LevelsClip) have no frame '" + level + "'";
    return false;
  }
  // The given progress, or a fresh record, so that a run never touches the player's own.
  if (!rt::ProgressFolder::prepare(progress, progressDir, error)) return false;
  // Set only once the folder exists, and only for a scratch one, because this flag is what lets
  // the destructor delete progressDir.
  scratchProgress = progress.empty();
  stats = std::make_shared<Stats>(levels, std::make_shared<rt::Storage>(progressDir));
  rt::AdService::shared().showBanner();
  _game = std::make_shared<GameState>(level, layout, stats, library);
  addChild(_game);
  return true;
}

// Looks only at the stage's direct children, which is where start puts the runner; null when there
// is none.
std::shared_ptr<LevelRunner> LevelRunner::on(rt::HeadlessHost& host) {
  for (const auto& child : host.stage()->children())
    if (auto runner = std::dynamic_pointer_cast<LevelRunner>(child)) return runner;
  return nullptr;
}

// Exit is called here only if a result has not already led to it, so the screen is exited once. It
// runs before the scratch folder is removed, while there is still a place to save to. The error
// code overload keeps a failed removal from throwing out of the destructor.
LevelRunner::~LevelRunner() {
  if (_game && !exited) _game->Exit();
  _game.reset();
  stats.reset();
  if (scratchProgress) {
    std::error_code ec;
    std::filesystem::remove_all(progressDir, ec);
  }
}

// The event listeners below are attached only if the log is already on, so it has to be enabled
// before start; switching it on later brings no shot, reward or star lines.
void LevelRunner::describeStart() {
  if (!rt::HarnessLog::enabled) return;
  auto& g = *_game;
  std::ostringstream s;
  s << "level " << g.levelName() << ": " << g.launcher().balls() << " balls, gold score "
    << stats->levelGoldScore() << ", temperature " << g.weatherNow().currentTemperature() << ", coins "
    << stats->gameCoin << ", boosters anyball " << stats->anyballBonusNum << " removecolor "
    << stats->removecolorBonusNum << ", tutorial " << (g.tutorialClip() ? "yes" : "no");
  rt::HarnessLog::line(s.str());
  g.launcher().fired.add([this] {
    auto& game = *_game;
    std::ostringstream line;
    line << "shot " << ++shots << " at " << game.launcher().rotation() << " degrees";
    // Without a loaded ball the colour is left out of the line.
    if (game.loadedBall()) line << ", " << colorName(game.loadedBall()->color());
    line << "; balls left " << game.launcher().balls();
    rt::HarnessLog::line(line.str());
  });
  // A count of 0 is still logged, as "+0 (ignored)".
  g.world().combo.add([](std::string kind, std::uint32_t count) {
    rt::HarnessLog::line("reward " + kind + " +" + std::to_string(count) + (count ? "" : " (ignored)"));
  });
  g.world().starPicked.add([](double x, double y) {
    rt::HarnessLog::line("star picked at (" + std::to_string(static_cast<int>(x)) + ", " +
                         std::to_string(static_cast<int>(y)) + "): message CANDY +2");
  });
  g.world().bonus.add([](std::string type) { rt::HarnessLog::line("booster box " + type + " knocked out"); });
  g.world().messed_up.add([] { rt::HarnessLog::line("a glued ball stayed below the bottom line"); });
}

// Logs the board whenever its glued or frozen counts change, and each new fall, so a run's log
// shows shots gluing, groups breaking, clusters falling and ice spreading or thawing.
void LevelRunner::logCensus() {
  Census now;
  // Frozen balls are counted only while glued, so "5 glued, 2 of them frozen" means 3 glued balls
  // without ice.
  for (const auto& ball : _game->world().balls()) {
    if (ball->isGlued()) ++now.glued;
    if (ball->isGlued() && ball->isFrozen()) ++now.frozen;
    if (ball->isFalling()) ++now.falling;
  }
  if (now.glued != census.glued || now.frozen != census.frozen)
    rt::HarnessLog::line("board: " + std::to_string(now.glued) + " glued, " + std::to_string(now.frozen) +
                         " of them frozen");
  // Only a rise is logged: going from 2 to 5 falling balls prints "3 more falling", while 5 to 3
  // prints nothing. The lower count is still stored, so the next rise is measured from 3.
  if (now.falling > census.falling)
    rt::HarnessLog::line("board: " + std::to_string(now.falling - census.falling) + " more falling");
  census = now;
}

// Polls the screen after each update and logs differences from remembered values (offerOpen,
// ended, lastPanel), so a state that lasts many frames gives one line when it begins.
void LevelRunner::watch() {
  auto& g = *_game;
  if (rt::HarnessLog::enabled) logCensus();
  const bool offer = g.buyBallsPopup() != nullptr;
  if (offer != offerOpen) {
    offerOpen = offer;
    rt::HarnessLog::line(offer ? "buy-balls offer opened (5 balls for 5 coins; coins " +
                                     std::to_string(stats->gameCoin) + ")"
                               : "buy-balls offer closed; coins " + std::to_string(stats->gameCoin));
  }
  // ended is never cleared, so the win or loss is logged once however long levelResult stays set.
  if (!ended && g.levelResult()) {
    ended = true;
    rt::HarnessLog::line(std::string(g.levelResult()->victory ? "level won" : "level lost") +
                         "; balls left " + std::to_string(g.launcher().balls()));
  }
  // A panel is logged when it opens, and again when another one takes its place.
  const std::string shown = g.dialogClip()->visible() ? g.panelShown() : "";
  if (shown != lastPanel) {
    if (!shown.empty())
      rt::HarnessLog::line("panel " + shown);
    else
      rt::HarnessLog::line("panel closed");
    lastPanel = shown;
  }
}

void LevelRunner::onEnterFrame(rt::Event&) {
  // The runner stays on the stage after the result, so frames keep arriving; done keeps them from
  // updating a screen that has been exited.
  if (done || !_game) return;
  auto s = stage();
  // The step is in seconds, 1/35 being about 0.029; that fallback applies when the runner is not
  // on a stage.
  const double dt = s ? 1.0 / s->frameRate() : 1.0 / 35;
  auto result = _game->Update(dt);
  // Comes before the result check, so that changes made by the last update are logged ahead of the
  // result line.
  watch();
  if (!result) return;
  done = true;
  _result = result;
  std::ostringstream line;
  line << "result: victory " << result->victory << ", next " << result->next << ", restart "
       << result->restart << ", back " << result->back;
  rt::HarnessLog::line(line.str());
  // The screen is exited before the progress is read back, so the last line shows the record as
  // the screen left it. The line after it tells the destructor not to exit again.
  _game->Exit();
  exited = true;
  // What a restart of the game would read back.
  Stats reread(levels, std::make_shared<rt::Storage>(progressDir));
  const std::string& name = _game->levelName();
  rt::HarnessLog::line(
      "saved progress: " + name + (reread.isLevelCompleted(name) ? " completed" : " not completed") +
      ", best score " + std::to_string(reread.scoreFor(name)) + ", star " +
      (reread.presents().count(name) ? "picked" : "none") + ", skipped " +
      (reread.isLevelSkipped(name) ? "yes" : "no") + ", coins " + std::to_string(reread.gameCoin));
}

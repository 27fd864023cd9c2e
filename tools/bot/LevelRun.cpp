/*
 * Builds everything one bot run needs, lets the bot play, and takes it down in a fixed order. The
 * constructor goes from host to levels document, progress, game and bot, and stops at the first
 * failure with a message in `_failure`. The bot is made last, so a null `_bot` means that setup
 * failed, and play then returns a report carrying that message. The destructor has to cope with a
 * run that was only partly built.
 */
#include "LevelRun.hpp"

#include <stdlib.h>

#include <fstream>
#include <iostream>
#include <optional>
#include <pugixml.hpp>
#include <sstream>

#include "board/BitmapCache.hpp"
#include "core/Levels.hpp"
#include "core/LevelsReader.hpp"
#include "core/Stats.hpp"
#include "frontend/FrontendClasses.hpp"
#include "platform/device/AssetLocator.hpp"
#include "platform/host/HeadlessHost.hpp"
#include "platform/storage/Storage.hpp"
#include "play/GameState.hpp"
#include "play/PlayClasses.hpp"

namespace fs = std::filesystem;

namespace {}  // namespace

// A scratch folder for the run's progress, gone with the run.
class LevelRun::Scratch {
 public:
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "frostpop-bot-XXXXXX").string();
    // mkdtemp writes the final name over the X's in `pattern`. If it fails, `path_` stays empty
    // and the destructor removes nothing.
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~Scratch() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

namespace {

std::string readText(const fs::path& path) {
  // A file that cannot be opened gives an empty string here, not an exception.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The document with the level's colour seed replaced.
std::string withChanges(const std::string& text, const BotOptions& options) {
  const std::string& level = options.level;
  pugi::xml_document doc;
  if (!doc.load_string(text.c_str())) return text;
  for (pugi::xml_node node : doc.child("levels").children("level")) {
    if (level != node.attribute("name").value()) continue;
    pugi::xml_node balls = node.child("balls");
    if (!balls) balls = node.append_child("balls");
    pugi::xml_node s = balls.child("set");
    if (!s) s = balls.append_child("set");
    // The offset is added to the requested seed or, without one, to the stored seed: stored 12
    // with offset 3 gives 15, while a requested 40 gives 43. A newly added `set` counts as 0.
    s.text().set((options.colorSet ? *options.colorSet : s.text().as_uint()) + options.setOffset);
    if (options.ballCount) {
      pugi::xml_node count = balls.child("count");
      if (!count) count = balls.append_child("count");
      count.text().set(*options.ballCount);
    }
  }
  std::ostringstream out;
  doc.save(out);
  return out.str();
}

}  // namespace

fs::path LevelRun::defaultLevelsDoc() {
  auto found = rt::AssetLocator::find("levels/levels.xml");
  // The fallback is relative, so it depends on the working directory.
  return found ? fs::path(*found) : fs::path("assets/levels/levels.xml");
}

std::vector<std::string> LevelRun::levelNames(const fs::path& levelsDoc) {
  std::vector<std::string> names;
  try {
    auto levels = LevelsReader::readFile(levelsDoc);
    for (std::uint32_t i = 1; i <= levels->totalLevels(); ++i) names.push_back("l" + std::to_string(i));
  } catch (const std::exception& e) {
    std::cerr << "frostpop-bot: " << e.what() << "\n";
  }
  return names;
}

LevelRun::LevelRun(const BotOptions& o, const fs::path& levelsDoc) : options(o) {
  rt::HeadlessOptions hostOptions;
  hostOptions.seed = options.seed;
  hostOptions.screenWidth = options.screenWidth;
  hostOptions.screenHeight = options.screenHeight;
  hostOptions.checkFrames = options.checkFrames;
  _host = std::make_unique<rt::HeadlessHost>(hostOptions);
  FrontendClasses::registerWith(_host->library());
  PlayClasses::registerWith(_host->library());
  BitmapCache::setLibrary(&_host->library());

  std::string text = readText(levelsDoc);
  // Text is parsed and saved again only when a change was asked for; otherwise the reader gets the
  // file's exact contents.
  if (options.colorSet || options.setOffset || options.ballCount) text = withChanges(text, options);
  std::shared_ptr<Levels> levels;
  try {
    levels = LevelsReader::read(text, levelsDoc.string());
  } catch (const std::exception& e) {
    _failure = e.what();
  }
  // `levels` is null when reading threw, so the reader's own message is not replaced by this one.
  if (levels && levels->config(options.level).empty())
    _failure = "no level '" + options.level + "' in " + levelsDoc.string();
  if (!_failure.empty()) {
    std::cerr << "frostpop-bot: " << _failure << "\n";
    return;
  }

  scratch = std::make_unique<Scratch>();
  stats = std::make_shared<Stats>(levels, std::make_shared<rt::Storage>(scratch->path()));
  auto layout = _host->library().createClip("LevelsClip");
  // The level's name doubles as the frame label in the layout clip, so a level must exist in both
  // the document and the art.
  if (!layout || !layout->gotoAndStop(std::string_view(options.level))) {
    _failure = "the level layouts have no frame '" + options.level + "'";
    std::cerr << "frostpop-bot: " << _failure << "\n";
    return;
  }
  _game = std::make_shared<GameState>(options.level, layout, stats, _host->library());
  _host->stage()->addChild(_game);
  _game->Enter();
  // The bot keeps references to the host and the game and hooks onto the launcher, so both must
  // exist first and outlive it.
  _bot = std::make_unique<PlayBot>(*_host, *_game, stats, options);
}

// Users go before what they use: the bot, then the game while its stage still exists, then the
// progress before its folder. The bitmap cache lets go of the library pointer before the host that
// owns the library is freed. After a failed setup `_game` is null and its steps are skipped.
LevelRun::~LevelRun() {
  _bot.reset();
  if (_game) {
    _game->Exit();
    _host->stage()->removeChild(_game);
    _game.reset();
  }
  stats.reset();
  scratch.reset();
  BitmapCache::setLibrary(nullptr);
  _host.reset();
}

BotReport LevelRun::play() {
  if (!_bot) {
    BotReport report;
    report.level = options.level;
    report.reason = _failure;
    return report;
  }
  BotReport report = _bot->play();
  report.framesChecked = _host->frameCheck().checked();
  report.framesDiffering = _host->frameCheck().differed();
  return report;
}

BotReport LevelRun::play(const BotOptions& options, const fs::path& levelsDoc) {
  LevelRun run(options, levelsDoc);
  return run.play();
}

/*
 * Keeps the table of start options and fills it with four: a bare clip, one level's play screen,
 * the game from a named screen, and the game from a level. The first two put their object on the
 * stage directly, while the two game starts share one helper that creates the game's Main on a
 * storage folder chosen for the run. Starts that use saved progress ask the table for the folder
 * when they run, not when they are registered.
 */
#include "StartModes.hpp"

#include <filesystem>
#include <iostream>

#include "LevelRunner.hpp"
#include "ProgressFolder.hpp"
#include "app/Main.hpp"
#include "core/LevelsError.hpp"
#include "platform/device/UrlOpener.hpp"
#include "platform/host/HeadlessHost.hpp"
#include "platform/storage/Storage.hpp"

namespace rt {

namespace {

// The game on the headless host from the given first screen, on the saved progress in `progress`
// or, when that is empty, on a fresh one of its own (the player's is never touched), with store
// pages recorded instead of opened.
bool startGame(HeadlessHost& host, ScreenKind first, const std::string& level,
               const std::filesystem::path& progress, std::string& error) {
  // Replaced before the game is created, so that a page opened during its start is recorded as
  // well.
  UrlOpener::replaceShared(std::make_unique<RecordingUrlOpener>());
  std::filesystem::path folder;
  if (!ProgressFolder::prepare(progress, folder, error)) return false;
  try {
    // The standard setup is filled in first and then overridden. This has to be finished before
    // create, which takes the setup over by move.
    MainSetup setup = MainSetup::standard(host.stage(), host.library());
    setup.storage = std::make_shared<Storage>(folder);
    setup.firstScreen = first;
    setup.firstLevel = level;
    // Only a LevelsError becomes a failed start with a message; other exceptions pass through to
    // the caller.
    Main::create(std::move(setup));
  } catch (const LevelsError& e) {
    error = e.what();
    return false;
  }
  // The first frame builds the screen, the second enters it.
  host.frames(2);
  return true;
}

}  // namespace

// Adding an option that is already there replaces its mode.
void StartModes::add(const std::string& option, Mode mode) { modes_[option] = std::move(mode); }

// The pointer leads into the map, whose entries do not move when others are added, so it stays
// usable as long as the table lives. Null means that the option is not a start mode.
const StartModes::Mode* StartModes::find(const std::string& option) const {
  auto it = modes_.find(option);
  return it == modes_.end() ? nullptr : &it->second;
}

// Three of the starts capture modes by reference, so the table must outlive every call to them. In
// return, a progress folder set after registration still reaches them.
void registerStartModes(StartModes& modes) {
  modes.add("clip", {"CLASS", "an instance of a clip class on the stage, at the stage's origin",
                     [](HeadlessHost& host, const std::string& className, std::string& error) {
                       auto clip = host.library().create(className);
                       if (!clip) {
                         error = "no clip class '" + className + "' in the library";
                         return false;
                       }
                       host.stage()->addChild(clip);
                       return true;
                     }});
  modes.add("level", {"NAME", "the play screen of one level alone (l1 .. l40, b1 ..); with --log its events",
                      [&modes](HeadlessHost& host, const std::string& level, std::string& error) {
                        // An empty progress folder is passed on as it is and makes the runner use
                        // a scratch one.
                        return LevelRunner::start(host, level, error, modes.progressFolder());
                      },
                      true});
  modes.add("screen", {"NAME", "the game from one of its screens: menu, map, loading (of l1), end, intro",
                       [&modes](HeadlessHost& host, const std::string& name, std::string& error) {
                         // The play screen is not in this list because it needs a level name; the
                         // game mode below starts there.
                         static const std::map<std::string, ScreenKind> screens = {
                             {"menu", ScreenKind::Menu},
                             {"map", ScreenKind::Map},
                             {"loading", ScreenKind::Loading},
                             {"end", ScreenKind::End},
                             {"intro", ScreenKind::Intro}};
                         auto it = screens.find(name);
                         if (it == screens.end()) {
                           error = "no screen '" + name + "' (menu, map, loading, end, intro)";
                           return false;
                         }
                         // The same first level goes along whichever screen is named.
                         return startGame(host, it->second, "l1", modes.progressFolder(), error);
                       },
                       true});
  modes.add("game", {"NAME", "the whole game, starting on the play screen of a level (l1 ... or b1 ...)",
                     [&modes](HeadlessHost& host, const std::string& name, std::string& error) {
                       // The level name is not checked here: a LevelsError raised while the game
                       // is created is what becomes this mode's error.
                       return startGame(host, ScreenKind::Game, name, modes.progressFolder(), error);
                     },
                     true});
}

}  // namespace rt

/*
 * Runs the game's top display object, which turns frame events into steps of a state machine and
 * each state's result into the next screen. Once create has put it on the stage and started it,
 * update steps the machine, onResult asks ScreenFlow where to go, and build makes that screen. The
 * screen is then swapped in at once by changeState, or between two fades by installFaded, with the
 * loop held meanwhile. kind_ has to change together with the installed state, because ScreenFlow
 * decides from it.
 */
#include "app/Main.hpp"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>

#include "board/BitmapCache.hpp"
#include "core/GameEvent.hpp"
#include "core/GlobalDispatcher.hpp"
#include "core/LevelsError.hpp"
#include "core/LevelsReader.hpp"
#include "core/Sounds.hpp"
#include "core/Stats.hpp"
#include "core/Viewport.hpp"
#include "frontend/EndState.hpp"
#include "frontend/IntroState.hpp"
#include "frontend/LoadingState.hpp"
#include "frontend/MapState.hpp"
#include "frontend/MenuState.hpp"
#include "glue/iosAd.hpp"
#include "platform/anim/Anim.hpp"
#include "platform/device/AssetLocator.hpp"
#include "platform/display/Shape.hpp"
#include "platform/display/Stage.hpp"
#include "platform/library/ClipLibrary.hpp"
#include "platform/storage/Storage.hpp"
#include "play/GameState.hpp"

// Only a pointer to the library is kept, so the library has to outlive the Main made from this
// setup. Throws LevelsError when the levels document is not found or cannot be opened.
MainSetup MainSetup::standard(std::shared_ptr<rt::Stage> stage, const rt::ClipLibrary& library) {
  MainSetup setup;
  setup.stage = std::move(stage);
  setup.library = &library;
  const std::string relative = "levels/levels.xml";
  auto path = rt::AssetLocator::find(relative);
  std::ifstream in(path.value_or(relative), std::ios::binary);
  if (!path || !in) throw LevelsError(relative, 0, "the levels document cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  setup.LevelsData = text.str();
  setup.levelsFile = *path;
  setup.storage = std::make_shared<rt::Storage>(rt::Storage::defaultDirectory());
  return setup;
}

std::shared_ptr<Main> Main::create(MainSetup setup) {
  std::shared_ptr<Main> main(new Main(std::move(setup)));
  // The stage holds Main; Main reaches the stage through the display list.
  auto stage = std::move(main->setup_.stage);
  // Joining the stage comes before startUp, which looks the stage up to set its scale mode. If
  // startUp throws, Main is taken off again so that the stage keeps no half-started object.
  if (stage) stage->addChild(main);
  try {
    main->startUp();
  } catch (...) {
    if (stage) stage->removeChild(main);
    throw;
  }
  return main;
}

Main::Main(MainSetup setup) : setup_(std::move(setup)) {}

Main::~Main() {}

// This work cannot move into the constructor: setUp calls shared_from_this, which needs a
// shared_ptr that already owns the object.
void Main::startUp() {
  setTabChildren(false);
  // The machine holds no state until the first frame.
  auto mask = std::make_shared<rt::Shape>();
  mask->graphics().beginFill(0, 1);
  mask->graphics().drawRect(0, 0, Viewport::bounds.width, Viewport::bounds.height);
  mask->graphics().endFill();
  setMask(mask);
  addChild(mask);
  addEventListener(rt::Event::ENTER_FRAME, this, &Main::update);
  // Saves have a listener of their own, so they are still written on each frame while holdLoop has
  // update removed.
  addEventListener(rt::Event::ENTER_FRAME, this, &Main::writeWaitingSaves);
  looping_ = true;
  if (auto s = stage()) s->setScaleMode(rt::StageScaleMode::ExactFit);
  setUp();
}

void Main::setUp() {
  levels = LevelsReader::read(setup_.LevelsData, setup_.levelsFile);
  // A setup without storage gets the default one here, before Stats takes it.
  if (!setup_.storage) setup_.storage = std::make_shared<rt::Storage>(rt::Storage::defaultDirectory());
  stats = std::make_shared<Stats>(levels, setup_.storage);
  Sounds::setSounds(stats->soundSwitch());
  Sounds::setMusic(stats->musicSwitch());
  BitmapCache::setLibrary(setup_.library);
  ad_ = std::make_shared<iosAd>(std::static_pointer_cast<rt::DisplayObject>(shared_from_this()));
  addChild(ad_);
}

int32_t Main::clockNow() const { return static_cast<int32_t>(rt::Anim::clock().millis()); }

void Main::update(rt::Event&) {
  const int32_t now = clockNow();
  // Restarted within this frame (a fade's end comes before the stage's frame): the first update
  // belongs to the next frame.
  if (restarted_ && now == oldTime) return;
  restarted_ = false;
  // Milliseconds to seconds: 42 ms between two updates gives 0.042.
  const double dt = (now - oldTime) / 1000.0;
  auto result = fsm.Update(dt);
  oldTime = now;
  if (!result) return;
  onResult(fsm.getState(), *result);
}

void Main::writeWaitingSaves(rt::Event&) { setup_.storage->flushPending(); }

void Main::holdLoop() {
  removeEventListener(rt::Event::ENTER_FRAME, this, &Main::update);
  looping_ = false;
}

void Main::restartLoop() {
  // Without this the first step after a fade would count the whole time the loop was held.
  oldTime = clockNow();
  restarted_ = true;
  addEventListener(rt::Event::ENTER_FRAME, this, &Main::update);
  looping_ = true;
}

void Main::onResult(const std::shared_ptr<State>& current, const StateResult& result) {
  // Sounds are cleared before build, so anything the next screen starts while being made is not
  // cut off.
  Sounds::removeAllSounds();
  FlowFacts facts;
  facts.levelCurrent = stats->levelCurrent();
  facts.levelNext = stats->levelNext();
  facts.totalLevels = stats->totalLevels();
  facts.wonLevel = stats->wonLevel;
  FlowStep step = ScreenFlow::next(current ? kind_ : ScreenKind::None, result, facts);
  // Applies to the first screen only. Menu as firstScreen leaves ScreenFlow's choice alone; any
  // other kind replaces it, without a fade.
  if (!current && setup_.firstScreen != ScreenKind::Menu)
    step = FlowStep{setup_.firstScreen, setup_.firstLevel, false};
  auto next = build(step);
  if (current && step.fade) {
    installFaded(current, next, step.next);
    return;
  }
  changeState(current, next);
  kind_ = step.next;
}

std::shared_ptr<State> Main::build(const FlowStep& step) {
  // makeScreen may return null for a step it does not handle, and the usual screen is then built.
  if (setup_.makeScreen) {
    if (auto made = setup_.makeScreen(step)) return made;
  }
  const rt::ClipLibrary& library = *setup_.library;
  switch (step.next) {
    case ScreenKind::Map:
      return std::make_shared<MapState>(library, stats);
    case ScreenKind::Loading:
      return std::make_shared<LoadingState>(library, step.level);
    case ScreenKind::Game: {
      // Every play gets a layout clip of its own, resting on the level's frame.
      auto layout = library.createClip("LevelsClip");
      // A level without a layout frame is only logged, and play goes on with the clip as it is.
      if (layout && !layout->gotoAndStop(step.level))
        std::clog << "no layout for level " << step.level << "\n";
      if (layout) layout->stop();
      iosAd::startLevel(step.level);
      if (setup_.makeGameState) return setup_.makeGameState(step.level, layout, stats);
      return std::make_shared<GameState>(step.level, layout, stats, library);
    }
    case ScreenKind::End:
      return std::make_shared<EndState>(library, stats);
    case ScreenKind::Intro:
      return std::make_shared<IntroState>(library);
    case ScreenKind::Menu:
    case ScreenKind::None:
      break;
  }
  return std::make_shared<MenuState>(library, stats);
}

void Main::changeState(const std::shared_ptr<State>& old, const std::shared_ptr<State>& next) {
  fsm.ChangeState(next);
  // With no old state the new one goes just below the top child. At the start the children are the
  // mask (0) and the ad (1), so the state enters at 1 and the ad moves up to 2. Otherwise it takes
  // the old state's place, read before the removal.
  int index = std::max(numChildren() - 1, 0);
  if (old && getChildIndex(old) >= 0) {
    index = getChildIndex(old);
    removeChild(old);
  }
  addChildAt(next, index);
}

void Main::installFaded(const std::shared_ptr<State>& old, const std::shared_ptr<State>& next,
                        ScreenKind kind) {
  holdLoop();
  // The listener sits in Main's own screenChange, so a strong pointer here could keep Main alive
  // through itself. The old and next states are held strongly, to last through the fade-out.
  std::weak_ptr<Main> weakSelf = std::static_pointer_cast<Main>(shared_from_this());
  screenChange.done.addOnce([weakSelf, old, next, kind] {
    auto self = weakSelf.lock();
    if (!self) return;
    self->changeState(old, next);
    self->kind_ = kind;
    // update is not running during the fade-in, so the new state is entered here by hand.
    self->fsm.EnterState();
    // Registered before start, so the end of the fade-in finds its listener and restarts the loop.
    self->screenChange.done.addOnce([weakSelf] {
      if (auto again = weakSelf.lock()) again->restartLoop();
    });
    self->screenChange.start(next, ScreenChange::Direction::In, FADE_DURATION);
  });
  screenChange.start(old, ScreenChange::Direction::Out, FADE_DURATION);
}

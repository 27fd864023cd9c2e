/*
 * Runs one level from its scene to the result handed back by Update(). The constructor builds the
 * parts, Enter() joins their signals to the handlers here, and Update() steps them. The cannon's
 * signals take a ball from waiting to flying, while combos and presents feed balls back to the
 * cannon. victory() and defeat() record the result and open a panel after a delay; the panel's
 * code completes the result and sets canExit. `paused`, `result` and `buyball` are the shared
 * state that decides what still moves.
 */
#include "play/GameState.hpp"

#include <cctype>
#include <cmath>
#include <numbers>

#include "board/BallType.hpp"
#include "board/BallView.hpp"
#include "board/BallWorld.hpp"
#include "board/BallsColors.hpp"
#include "board/ComboType.hpp"
#include "board/EffectsLayer.hpp"
#include "core/Fader.hpp"
#include "core/GameEvent.hpp"
#include "core/GlobalDispatcher.hpp"
#include "core/LevelText.hpp"
#include "core/Levels.hpp"
#include "core/Sounds.hpp"
#include "core/Stats.hpp"
#include "core/Viewport.hpp"
#include "frontend/BoosterPopup.hpp"
#include "frontend/BuyBallsPopup.hpp"
#include "frontend/ClipButton.hpp"
#include "frontend/RadioToggleButton.hpp"
#include "glue/iosAd.hpp"
#include "platform/anim/Anim.hpp"
#include "platform/display/MouseEvent.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TextField.hpp"
#include "platform/library/ClipLibrary.hpp"
#include "play/Cannon.hpp"
#include "play/ChildPath.hpp"
#include "play/GameDialog.hpp"
#include "play/Gnome.hpp"
#include "play/MessagesPanel.hpp"
#include "play/TextCounter.hpp"
#include "play/Thermometer.hpp"
#include "play/Tutorial.hpp"
#include "play/Weather.hpp"

namespace {

constexpr std::uint32_t RED = 0xFF0000;
constexpr std::uint32_t WHITE = 0xFFFFFF;

// Gives an empty clip for an unknown name, so the callers need no null check.
std::shared_ptr<rt::MovieClip> clipOrEmpty(const rt::ClipLibrary& library, const char* name) {
  auto clip = library.createClip(name);
  return clip ? clip : std::make_shared<rt::MovieClip>();
}

// Both flags are needed for a container: the first covers the object itself, the second what lies
// inside it.
void mouseOff(const std::shared_ptr<rt::DisplayObject>& object) {
  if (!object) return;
  object->setMouseEnabled(false);
  if (auto container = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(object))
    container->setMouseChildren(false);
}

}  // namespace

GameState::GameState(const std::string& name, std::shared_ptr<rt::MovieClip> layoutClip,
                     std::shared_ptr<Stats> s, const rt::ClipLibrary& lib)
    : levelNumber(name), library(&lib), layout(std::move(layoutClip)), stats(std::move(s)) {
  scene = clipOrEmpty(lib, "GameScene");
  addChild(scene);

  const double scaleYY = iosAd::scaleYY;
  auto levelLayer = sceneChild("level");
  layout->setScaleY(scaleYY);
  levelLayer->addChild(layout);
  levelLayer->setY(-LEVEL_OFFSET * scaleYY);

  particles = std::make_shared<EffectsLayer>();
  scene->addChildAt(particles, 1);

  stats->levelStart(levelNumber);
  const auto configs = stats->levelConfig();
  // A level without a config gets an empty node. pugixml answers lookups on it with further empty
  // nodes, so the reads below need no check of their own.
  const pugi::xml_node config = configs.empty() ? pugi::xml_node() : configs.front();

  gnome = std::make_unique<Gnome>(sceneChild("gnome"));

  if (stats->levelCurrent() && *stats->levelCurrent() == "l1") {
    tutorial = std::make_shared<Tutorial>(*gnome, clipOrEmpty(lib, "TutorialCloud"),
                                          clipOrEmpty(lib, "TutorialPointer"));
    addChild(tutorial);
    std::weak_ptr<Tutorial> weakTutorial = tutorial;
    rt::Anim::timers().start(
        1000,
        [weakTutorial] {
          if (auto t = weakTutorial.lock()) t->update();
        },
        std::weak_ptr<bool>(life));
  }

  std::vector<pugi::xml_node> forecasts;
  for (auto forecast : config.child("weather").children("forecast")) forecasts.push_back(forecast);
  weather = std::make_unique<Weather>(forecasts);
  thermometer = std::make_unique<Thermometer>(sceneChild("thermometer"));
  thermometer->setTemperature(weather->currentTemperature());

  // Turns the scene's line into the layout's own units by undoing the scale and shift given to the
  // level above: (y + LEVEL_OFFSET * scaleYY) / scaleYY. With a scale of 1.25, a line at 500
  // becomes 400 + LEVEL_OFFSET.
  const double bottomLine = sceneChild("bottomline")->y() / scaleYY + LEVEL_OFFSET;
  level = std::make_shared<BallWorld>(layout, bottomLine, MATCH, weather->currentTemperature(),
                                      LevelText::realAt(config, "gravity"), particles.get());

  cannon = std::make_unique<Cannon>(sceneChild("cannon"), LevelText::unsignedAt(config, "balls/count"),
                                    sceneChild("clickMc"));
  ballsColors = std::make_unique<BallsColors>(LevelText::unsignedAt(config, "balls/set"));

  mouseOff(sceneChild("gnome"));
  mouseOff(levelLayer);

  // Joined before load(), so that colours announced while the level loads are counted. loadBall()
  // further down draws its colour from that count.
  level->colorballAdded.add(ballsColors.get(), &BallsColors::addColorInstance);
  level->colorballRemoved.add(ballsColors.get(), &BallsColors::removeColorInstance);
  level->load();

  if (auto txt = ChildPath::as<rt::TextField>(scene, "balls_text_mc/balls_txt"))
    ballsCounter = std::make_shared<TextCounter>(txt, cannon->ammo());
  // The cannon loaded its first ball in its own constructor, before anyone could hear
  // start_loading, so the matching view is made by hand. For the same reason a level of 30 balls
  // starts with 29 on the counter.
  loadBall();

  auto bonus = sceneChild("bonus_buttons_mc");
  bonusButtons[0] = ChildPath::as<RadioToggleButton>(bonus, "anyball_btn");
  bonusButtons[1] = ChildPath::as<RadioToggleButton>(bonus, "removecolor_btn");
  updateAnyballTxt();
  updateRemovecolorTxt();
  auto group = std::make_shared<RadioToggleButton::Group>();
  for (auto& button : bonusButtons)
    if (button) group->push_back(button);
  for (auto& button : bonusButtons) {
    if (!button) continue;
    button->setRadio(true);
    button->setRadioGroup(group);
  }

  // Added before the dialog, so it dims the scene but lies beneath the dialog and the popups added
  // later.
  fade = std::make_shared<Fader>(Viewport::bounds.width, Viewport::bounds.height, 0x000000, 0.6);
  addChild(fade);

  messagesPanel = std::make_unique<MessagesPanel>(sceneChild("message_mc"));

  auto dialogTimeline = lib.timeline("GameDialogClip");
  dialog = std::make_shared<GameDialog>(dialogTimeline ? dialogTimeline : std::make_shared<rt::Timeline>(),
                                        Viewport::bounds.width / 2,
                                        static_cast<std::uint32_t>(Viewport::bounds.height * 0.4));
  addChild(dialog);

  mouseOff(sceneChild("blink"));

  Sounds::load("game");

  // The last character picks one of two tracks: a name ending in 4 gives music1, one ending in 7
  // gives music2, and an empty name or a final letter counts as 0. The unsigned cast matters
  // because isdigit() is undefined for negative values.
  const unsigned char last = levelNumber.empty() ? 0 : static_cast<unsigned char>(levelNumber.back());
  const std::uint32_t digit = std::isdigit(last) ? last - '0' : 0;
  backgroundSound = "music" + std::to_string(digit % 2 + 1);

  GlobalDispatcher::dispatcher().addEventListener(GameEvent::FLUSH_TIPS_NUM, this, &GameState::updateTxt);
}

GameState::~GameState() {
  GlobalDispatcher::dispatcher().removeEventListener(GameEvent::FLUSH_TIPS_NUM, this, &GameState::updateTxt);
  // Covers a state dropped without Exit(), which otherwise has already taken these parts down.
  if (!exited) {
    ELM.removeAll();
    closeBuyOffer();
    if (particles) particles->destroy();
    if (level) level->destroy();
    if (cannon) cannon->destroy();
    if (dialog) dialog->destroy();
    if (gnome) gnome->destroy();
  }
  if (ballsColors) ballsColors->destroy();
}

std::shared_ptr<rt::MovieClip> GameState::sceneChild(const std::string& name) const {
  auto child = std::dynamic_pointer_cast<rt::MovieClip>(scene->getChildByName(name));
  // A scene without the part still plays: the part is an empty clip off the display list.
  return child ? child : std::make_shared<rt::MovieClip>();
}

void GameState::Enter() {
  ballsColors->colorRemoved.add(this, &GameState::onColorRemoved);
  ballsColors->allColorsRemoved.add(this, &GameState::victory);

  level->messed_up.addOnce(this, &GameState::onLevelFailed);
  level->bonus.add(this, &GameState::bonusPicked);
  level->remove_used.add(this, &GameState::onRemoveBall);
  level->remove_failed.add(this, &GameState::onRemoveFailed);
  level->combo.add(this, &GameState::combo);
  level->starPicked.add(this, &GameState::presentPicked);

  // In one cannon update `fired` comes before start_loading, so shootBall() has let go of the old
  // ball when loadBall() makes the next.
  cannon->fired.add(this, &GameState::shootBall);
  cannon->empty.add(this, &GameState::defeatbuyball);
  cannon->start_loading.add(this, &GameState::loadBall);

  if (auto menuButton = scene->getChildByName("menu_btn")) {
    ELM.add(menuButton, rt::MouseEvent::MOUSE_DOWN, this, &GameState::menu);
    ELM.add(menuButton, rt::MouseEvent::ROLL_OVER, this, &GameState::buttonOverSound);
  }
  for (auto& button : bonusButtons) {
    if (!button) continue;
    ELM.add(button, rt::MouseEvent::MOUSE_UP, this, &GameState::bonusClicked);
    ELM.add(button, rt::MouseEvent::ROLL_OVER, this, &GameState::buttonOverSound);
  }

  startLoop();

  if (tutorial) cannon->fired.add(tutorial.get(), &Tutorial::update);

  onActivated();
}

void GameState::startLoop() {
  auto steam = sceneChild("steam_animation");
  rt::Anim::tweens().fromTo(steam, 1.5, {{"frame", 1}}, {{"frame", steam->totalFrames()}},
                            rt::TweenOptions().ease(rt::Ease::linear()).repeat(rt::Tween::FOREVER));
}

std::optional<StateResult> GameState::Update(double dt) {
  // The result may be set long before this; it is held back until a panel button has been pressed.
  if (canExit) return result;
  // A frame of MAX_FRAME_TIME or longer is dropped whole, so a stall does not turn into one huge
  // step of the balls.
  if (!paused && dt < MAX_FRAME_TIME) {
    if (!result) {
      cannon->update(dt);
      gnome->update(dt, cannon->rotationPercent());
    }
    // After a victory the cannon and gnome stand still, but the balls keep moving until the panel
    // opens and pauses them. After a defeat nothing moves.
    if (!result || result->victory) level->update(dt);
  }
  return std::nullopt;
}

void GameState::onActivated() {
  if (auto s = stage()) s->setFrameRate(FRAME_RATE);
  // The music was stopped when the level ended, so coming back to the app must not start it again.
  if (!result) Sounds::playMusic(backgroundSound);
}

void GameState::Exit() {
  State::Exit();
  exited = true;
  closeBuyOffer();
  particles->destroy();
  level->destroy();
  cannon->destroy();
  dialog->destroy();
  gnome->destroy();
  // Pending panels and the tutorial's first step are dropped with the state's life token.
  life.reset();
  // Comes after the parts are destroyed: a tween brought to its end may run its callback, and the
  // dialog's callbacks do nothing once it is marked destroyed.
  rt::Anim::tweens().completeAll();
  GlobalDispatcher::dispatcher().removeEventListener(GameEvent::FLUSH_TIPS_NUM, this, &GameState::updateTxt);
}

void GameState::blink(const std::string& name) {
  auto blinkClip = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(scene->getChildByName("blink"));
  if (!blinkClip) return;
  auto clip = std::dynamic_pointer_cast<rt::MovieClip>(blinkClip->getChildByName(name));
  if (!clip) return;
  auto& tweens = rt::Anim::tweens();
  // A blink still running is ended first, or two tweens would write the frame of the same clip.
  tweens.killTweensOf(clip, true);
  clip->gotoAndStop(1);
  tweens.to(clip, 1, {{"frame", clip->totalFrames()}}, rt::TweenOptions().ease(rt::Ease::quadOut()));
}

// ---------------------------------------------------------------------------------------------
// Shots, boosters and rewards

void GameState::loadBall() {
  // With no colours left on the field there is nothing to draw, and `ball` stays empty;
  // shootBall() and onColorRemoved() allow for that.
  if (ballsColors->isEmpty()) return;
  ball = std::make_shared<BallView>(ballsColors->getRandomColor(), level->ballDiameter(), level->ballScale(),
                                    false);
  auto levelLayer = sceneChild("level");
  auto cannonClip = sceneChild("cannon");
  // The ball lives in the level layer, which is shifted, so the cannon's height is converted: a
  // cannon at 600 and a layer at -100 give 700. The ball starts one ball height lower and rises in
  // the time the cannon needs to reload after a shot.
  const double restY = cannonClip->y() - levelLayer->y();
  levelLayer->addChild(ball);
  ball->setX(cannonClip->x());
  ball->setY(restY + ball->height());
  rt::Anim::tweens().to(ball, Cannon::RELOAD_TIME, {{"y", restY}},
                        rt::TweenOptions().ease(rt::Ease::quadOut()));
  sceneChild("tube")->gotoAndPlay(1);
  updateManometer();
}

void GameState::updateManometer() {
  const std::uint32_t ammo = cannon->ammo();
  const std::uint32_t gold = stats->levelGoldScore();
  if (ballsCounter) ballsCounter->setNumber(ammo);
  if (auto txt = ChildPath::as<rt::TextField>(scene, "balls_text_mc/balls_txt"))
    txt->setTextColor(ammo < gold ? RED : WHITE);
  // ammo() leaves out the loaded ball, while the star is judged on balls(), which includes it.
  // With gold at 12, ammo 11 and a loaded ball still make 12, so this warns that the next shot,
  // unless it earns balls, costs the gold star.
  if (ammo <= 3 || ammo == gold - 1) blink("manometer");
  if (ammo == 0 || ammo == gold - 1) gnome->emotion(Gnome::DANGER);
  // The steam is full from 10 balls up and then thins: 4 balls give 0.4 and none gives 0.
  sceneChild("steam_animation")->setAlpha(ammo < 10 ? ammo / 10.0 : 1.0);
  auto manometer = sceneChild("manometer");
  // Maps a full supply to the first frame and an empty one to the last. With 101 frames and 75
  // percent left, 0.25 * 100 + 1 stops on frame 26.
  manometer->gotoAndStop(static_cast<int>((1 - cannon->ammoPercent()) * (manometer->totalFrames() - 1) + 1));
}

void GameState::shootBall() {
  if (!ball) return;
  Sounds::playSound("shot");
  gnome->shoot();
  // Stops the rise into the barrel, which would otherwise keep writing the ball's height after it
  // is launched.
  rt::Anim::tweens().killTweensOf(ball, true);
  level->shootBall(ball, cannon->rotation() * std::numbers::pi / 180);
  const std::uint32_t color = ball->color();
  if (color == BallType::ANYBALL) {
    // A booster is paid for when its ball is shot, not when its button is pressed. The test keeps
    // the count from going below zero.
    if (stats->anyballBonusNum > 0) --stats->anyballBonusNum;
    updateAnyballTxt();
    if (bonusButtons[0]) bonusButtons[0]->setSelected(false);
  } else if (color == BallType::REMOVECOLOR) {
    if (stats->removecolorBonusNum > 0) --stats->removecolorBonusNum;
    updateRemovecolorTxt();
    if (bonusButtons[1]) bonusButtons[1]->setSelected(false);
  } else {
    const bool anyOn = bonusButtons[0] && bonusButtons[0]->enabled();
    const bool removeOn = bonusButtons[1] && bonusButtons[1]->enabled();
    if (anyOn || removeOn) {
      // Counts ordinary shots made while a booster was available. The blink comes on the first
      // shot past the limit: were it 5, on the sixth. The count then starts again.
      if (++notUsingBonus > BONUS_REMINDER) {
        if (anyOn) blink("anyball_btn");
        if (removeOn) blink("removecolor_btn");
        notUsingBonus = 0;
      }
    }
  }
  // Once let go, the flying ball can no longer be changed by a booster click or swapped by
  // onColorRemoved().
  ball.reset();
}

// Swaps a waiting ball whose colour has just left the field, since it could match nothing there.
// This calls loadBall() directly and not the cannon's load, so the swap costs no ammo. reload()
// delays the next shot while the new ball rises.
void GameState::onColorRemoved(std::uint32_t color) {
  if (!ball || ball->color() != color) return;
  rt::Anim::tweens().killTweensOf(ball);
  sceneChild("level")->removeChild(ball);
  ball.reset();
  cannon->reload();
  loadBall();
}

void GameState::bonusClicked(rt::MouseEvent& e) {
  auto button = std::dynamic_pointer_cast<RadioToggleButton>(e.currentTargetObject());
  if (!button) return;
  if (button->enabled()) Sounds::playSound("btn_down");
  // The cannon may stand without a ball, for instance when the ammo is spent, and then there is
  // nothing to turn into a booster.
  if (!ball) return;
  int kind = -1;
  if (button->name() == "anyball_btn") {
    if (button->selected() && button->enabled())
      kind = static_cast<int>(BallType::ANYBALL);
    else
      showBuy(BoosterPopup::ANYBALL);
  } else if (button->name() == "removecolor_btn") {
    if (button->selected() && button->enabled())
      kind = static_cast<int>(BallType::REMOVECOLOR);
    else
      showBuy(BoosterPopup::REMOVECOLOR);
  }
  ball->changeType(kind);
}

void GameState::showBuy(std::uint32_t type) {
  auto popup = BoosterPopup::create(*library, stats, type);
  if (popup) addChild(popup);
}

// Index 0 is the any-colour booster and 1 the colour remover, as in bonusButtons. An empty stock
// shows "+" and disables the button, and bonusClicked() reads that disabled state as a request for
// the buy popup.
void GameState::updateBoosterTxt(std::size_t index, std::uint32_t count) {
  auto& button = bonusButtons[index];
  if (!button) return;
  auto txt = ChildPath::as<rt::TextField>(button, "txt");
  if (count == 0) {
    button->setEnabled(false);
    if (txt) txt->setText("+");
  } else {
    if (txt) txt->setText(std::to_string(count));
    button->setEnabled(true);
  }
}

void GameState::updateAnyballTxt() { updateBoosterTxt(0, stats->anyballBonusNum); }
void GameState::updateRemovecolorTxt() { updateBoosterTxt(1, stats->removecolorBonusNum); }

void GameState::updateTxt(GameEvent&) {
  updateAnyballTxt();
  updateRemovecolorTxt();
}

void GameState::combo(std::string kind, std::uint32_t count) {
  if (count == 0) return;
  cannon->addAmmo(count);
  // addAmmo() refreshes the display only if it had to load a ball, by way of start_loading. With a
  // ball already in the barrel nothing else would show the new count.
  updateManometer();
  messagesPanel->showMessage(kind, count);
  if (kind == ComboType::COMBO || count > 5) gnome->emotion(Gnome::HAPPY);
  Sounds::playSound("combo");
}

void GameState::presentPicked(double x, double y) {
  messagesPanel->showMessage("CANDY", PRESENT_BALLS);
  gnome->emotion(Gnome::HAPPY);
  Sounds::playSound("bonus", 0.7);
  if (auto pickup = library->createClip("StarPickupClip")) {
    pickup->setX(x);
    pickup->setY(y);
    scene->addChild(pickup);
    // The tween may finish after the scene is gone, so its callback holds both clips weakly and
    // removes the pickup only if both still exist.
    std::weak_ptr<rt::MovieClip> weakPickup = pickup;
    std::weak_ptr<rt::MovieClip> weakScene = scene;
    rt::Anim::tweens().to(pickup, 1, {{"frame", pickup->totalFrames()}},
                          rt::TweenOptions().ease(rt::Ease::linear()).onComplete([weakPickup, weakScene] {
                            auto p = weakPickup.lock();
                            auto s = weakScene.lock();
                            if (p && s) s->removeChild(p);
                          }));
  }
  // Kept for stats->levelEnd(), which receives the total on a victory.
  ++presentsPicked;
  cannon->addAmmo(PRESENT_BALLS);
  updateManometer();
}

void GameState::bonusPicked(std::string) { Sounds::playSound("bonus", 0.7); }

void GameState::onRemoveBall() {
  // Turning loading on also loads at once if the cannon has no ball, so play goes on without
  // waiting for a press.
  cannon->setAutoLoad(true);
  Sounds::playSound("bonus.use");
}

void GameState::onRemoveFailed() { cannon->setAutoLoad(true); }

void GameState::buttonOverSound(rt::MouseEvent& e) {
  auto target = e.currentTargetObject();
  bool enabled = false;
  if (auto toggle = std::dynamic_pointer_cast<RadioToggleButton>(target))
    enabled = toggle->enabled();
  else if (auto button = std::dynamic_pointer_cast<ClipButton>(target))
    enabled = button->enabled();
  if (enabled) Sounds::playSound("btn_over", 0.3);
}

void GameState::defeatbuyball() {
  // The cannon repeats `empty` on each update past its delay, and a mouse release updates it even
  // while this state is paused. The test of `buyball` keeps those repeats from stacking offers.
  if (!stats->isPlaying() || buyball) return;
  fade->fadeIn(FADE_DURATION);
  buyball = BuyBallsPopup::create(*library);
  if (!buyball) return;
  addChild(buyball);
  paused = true;
  if (auto close = buyball->closeButton())
    close->addEventListener(rt::MouseEvent::MOUSE_UP, this, &GameState::closeBuy);
  if (auto buy = buyball->buyButton()) buy->addEventListener(rt::MouseEvent::CLICK, this, &GameState::toBuy);
}

// Does nothing without an open offer, so each way of ending the level can call it. The listeners
// refer to this state and are removed before the popup is let go.
void GameState::closeBuyOffer() {
  if (!buyball) return;
  if (auto close = buyball->closeButton())
    close->removeEventListener(rt::MouseEvent::MOUSE_UP, this, &GameState::closeBuy);
  if (auto buy = buyball->buyButton())
    buy->removeEventListener(rt::MouseEvent::CLICK, this, &GameState::toBuy);
  removeChild(buyball);
  buyball.reset();
}

void GameState::toBuy(rt::MouseEvent&) {
  // Only a level in play can be resumed; the offer of an ended level is already closed.
  if (!buyball || !stats->isPlaying() || stats->gameCoin < BUY_PRICE) return;
  // Clearing `buyball` first lets a new offer appear if the bought balls run out as well.
  closeBuyOffer();
  paused = false;
  stats->gameCoin -= BUY_PRICE;
  resumeGame2();
}

void GameState::resumeGame2() {
  // Bought balls are granted like a combo. That loads the empty cannon and zeroes its empty timer
  // before play resumes, so the next update does not raise the offer again.
  combo(std::string(ComboType::COMBO), BUY_BALLS);
  dialog->setVisible(false);
  paused = false;
  fade->fadeOut(FADE_DURATION);
}

// Turning the offer down ends the level as a defeat, which sets `paused` again.
void GameState::closeBuy(rt::MouseEvent&) {
  if (!buyball) return;
  closeBuyOffer();
  paused = false;
  defeat();
}

void GameState::menu(rt::MouseEvent& e) {
  if (!stats->isPlaying()) return;
  auto button = std::dynamic_pointer_cast<ClipButton>(e.currentTargetObject());
  if (!button || button->enabled()) Sounds::playSound("btn_down");
  gnome->emotion(Gnome::IDLE);
  // Even with no delay the panel opens through the timer, and play is paused only when it does.
  showDialog("menu", 0);
}

// ---------------------------------------------------------------------------------------------
// The end of the level

void GameState::victory() {
  iosAd::finishLevel(levelNumber);
  if (!stats->isPlaying()) return;
  // The ad call is left out for level numbers up to 3, here and in defeat().
  if (Levels::getNumber(levelNumber) > 3) iosAd::showADFullAd(1);
  stats->levelEnd(true, cannon->balls(), presentsPicked);
  // Setting the result stops Update() from stepping the cannon, but Update() does not return it
  // until the panel is answered.
  result = StateResult{};
  result->victory = true;
  gnome->emotion(Gnome::VICTORY);
  Sounds::stopSound(backgroundSound);
  Sounds::playSound("victory");
  rt::Anim::tweens().killTweensOf(sceneChild("steam_animation"));
  closeBuyOffer();
  showDialog("victory", END_DELAY);
  if (tutorial) removeChild(tutorial);
}

void GameState::onLevelFailed() {
  blink("line");
  sceneChild("bottomline")->setVisible(false);
  defeat();
}

void GameState::defeat() {
  if (!stats->isPlaying()) return;
  if (Levels::getNumber(levelNumber) > 3) iosAd::showADFullAd(1);
  stats->levelEnd(false);
  result = StateResult{};
  result->victory = false;
  gnome->emotion(Gnome::DEFEAT);
  Sounds::stopSound(backgroundSound);
  Sounds::playSound("defeat");
  // Unlike a victory, a defeat freezes the balls at once and not when the panel opens.
  paused = true;
  // A defeat while the buy-balls offer is open (a ball stayed below the line) ends the offer
  // with the level: buying afterwards would resume a level that is over.
  closeBuyOffer();
  showDialog("defeat", END_DELAY);
  if (tutorial) removeChild(tutorial);
  iosAd::failLevel(levelNumber);
}

void GameState::showDialog(const std::string& name, std::uint32_t delay) {
  // The callback uses `this` directly, which holds only because the timer is tied to the `life`
  // token that Exit() resets.
  rt::Anim::timers().start(
      delay, [this, name] { openPanel(name); }, std::weak_ptr<bool>(life));
}

void GameState::openPanel(const std::string& name) {
  paused = true;
  fade->fadeIn(FADE_DURATION);
  dialog->closed.add(this, &GameState::onDialogClosed);
  dialog->show(name);
  lastPanel = name;
  if (name == "victory") {
    const std::uint32_t balls = cannon->balls();
    // Reaching the gold score exactly is enough: with gold at 12, 12 balls show frame 3 and 11
    // show frame 2.
    dialog->victory(balls, balls >= stats->levelGoldScore() ? 3 : 2);
    if (ballsCounter) {
      // The scene's counter runs down to 0 with the delay and duration of the dialog's count up,
      // so the balls seem to pass from one to the other.
      rt::Anim::tweens().to(ballsCounter, balls * GameDialog::SECONDS_PER_BALL, {{"number", 0}},
                            rt::TweenOptions().delay(GameDialog::COUNT_DELAY).roundValues());
    }
  } else if (name == "defeat") {
    dialog->defeat(stats->canSkipLevel(), stats->skipsLeft());
  }
}

void GameState::onDialogClosed(std::uint32_t code) {
  if (code == GameDialog::CONTINUE) {
    resumeGame();
    return;
  }
  // Leaving from the pause menu while the level is still in play is recorded as a loss. After a
  // victory or defeat the result already stands, and the switch only adds where to go next.
  if (stats->isPlaying()) {
    stats->levelEnd(false);
    result = StateResult{};
    result->victory = false;
  }
  if (!result) result = StateResult{};
  switch (code) {
    case GameDialog::RESTART:
      result->restart = true;
      break;
    case GameDialog::MENU:
      result->back = true;
      break;
    case GameDialog::SKIP:
      result->next = true;
      stats->skipLevel();
      break;
    case GameDialog::NEXT:
      result->next = true;
      break;
    default:
      break;
  }
  // Set last, so the next Update() hands over a complete result.
  canExit = true;
}

void GameState::resumeGame() {
  // A hidden dialog means play has already resumed, so a second CONTINUE must not start the fade
  // again.
  if (!dialog->visible()) return;
  dialog->setVisible(false);
  paused = false;
  fade->fadeOut(FADE_DURATION);
}

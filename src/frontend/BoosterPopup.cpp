/*
 * Sells one booster against the coins in the shared Stats. The constructor fixes which booster is
 * offered and wires the buttons; a click on the buy button tests price and room, changes both
 * counts, then dispatches the event that lets listeners react to the new values. The
 * confirmation's continue button and the offer's close button share one handler, which drops the
 * listeners and takes the popup off its parent.
 */
#include "frontend/BoosterPopup.hpp"

#include "core/GameEvent.hpp"
#include "core/GlobalDispatcher.hpp"
#include "core/Sounds.hpp"
#include "core/Stats.hpp"
#include "platform/display/MouseEvent.hpp"
#include "platform/library/ClipLibrary.hpp"

BoosterPopup::BoosterPopup(std::shared_ptr<const rt::Timeline> timeline, std::shared_ptr<Stats> stats_,
                           uint32_t kind)
    : State(std::move(timeline)), stats(std::move(stats_)) {
  // Any kind but ANYBALL falls back to REMOVECOLOR, which keeps type_ a valid index into tipArr:
  // kind 2 gives type_ 1 and price 3, kind 7 gives type_ 0 and price 6.
  const uint32_t shown = kind == ANYBALL ? ANYBALL : REMOVECOLOR;
  if (auto typeMc = std::dynamic_pointer_cast<rt::MovieClip>(getChildByName("typeMc")))
    typeMc->gotoAndStop(static_cast<int>(shown));
  type_ = shown - 1;
  gotoAndStop(1);
  able();
}

std::shared_ptr<BoosterPopup> BoosterPopup::create(const rt::ClipLibrary& library,
                                                   std::shared_ptr<Stats> stats, uint32_t kind) {
  auto timeline = library.timeline("BoosterPopup");
  if (!timeline) return nullptr;
  return std::make_shared<BoosterPopup>(std::move(timeline), std::move(stats), kind);
}

void BoosterPopup::able() {
  listen("close_btn", rt::MouseEvent::MOUSE_DOWN, &BoosterPopup::closeBuy);
  listen("showf_btn", rt::MouseEvent::CLICK, &BoosterPopup::showf);
  listen("buy_btn", rt::MouseEvent::CLICK, &BoosterPopup::buy);
}

void BoosterPopup::listen(const char* child, const char* type, void (BoosterPopup::*handler)(rt::Event&)) {
  if (auto target = getChildByName(child)) ELM.add(target, type, this, handler);
}

void BoosterPopup::showf(rt::Event&) { Sounds::playSound("btn_down"); }

// A reference into Stats, so incrementing it changes the progress itself. It needs stats to be
// set, which canBuy tests first.
uint32_t& BoosterPopup::count() const {
  return type_ == 0 ? stats->removecolorBonusNum : stats->anyballBonusNum;
}

// An exact price is enough: 6 coins buy a removecolor ball and leave 0. Both counts are unsigned,
// and this test keeps the purchase from wrapping either.
bool BoosterPopup::canBuy() const {
  return stats && stats->gameCoin >= price() && count() < Stats::MAX_COUNT;
}

void BoosterPopup::buy(rt::Event&) {
  Sounds::playSound("btn_down");
  // A booster that cannot be added is not sold: nothing is charged and the offer stays.
  if (!canBuy()) return;
  continueHandler();
  gotoAndStop(2);
  listen("continue_btn", rt::MouseEvent::CLICK, &BoosterPopup::closeBuy);
}

void BoosterPopup::continueHandler() {
  Sounds::playSound("btn_down");
  if (!parent()) return;
  stats->gameCoin -= price();
  ++count();
  // Dispatched after both counts have changed, since listeners read them from Stats during the
  // call.
  GameEvent changed(GameEvent::FLUSH_TIPS_NUM);
  GlobalDispatcher::dispatcher().dispatchEvent(changed);
}

void BoosterPopup::closeBuy(rt::Event&) {
  Sounds::playSound("btn_down");
  auto holder = parent();
  if (!holder) return;
  // The parent may hold the last reference; stay alive until this handler returns.
  auto self = shared_from_this();
  Exit();
  holder->removeChild(self);
}

#pragma once
// The offer of one booster (the removecolor ball or the anyball) for coins, laid over the map or
// the play screen. Frame 1 is the offer, frame 2 the confirmation after a purchase. A purchase
// announces "flush_tips_num" on the game event bus, so the progress saves the counts and open
// screens refresh their counters. It is a State only for its listener list and Exit.
#include <cstdint>
#include <memory>

#include "core/State.hpp"

class Stats;
namespace rt {
class ClipLibrary;
}

class BoosterPopup : public State {
 public:
  // Prices in coins by `type`: 0 removecolor, 1 anyball.
  static constexpr uint32_t tipArr[2] = {6, 3};
  static constexpr uint32_t REMOVECOLOR = 1;
  static constexpr uint32_t ANYBALL = 2;

  // `kind` 1 offers the removecolor booster, 2 the anyball. Without stats nothing can be bought.
  BoosterPopup(std::shared_ptr<const rt::Timeline> timeline, std::shared_ptr<Stats> stats = nullptr,
               uint32_t kind = REMOVECOLOR);
  // The popup of the art's "BoosterPopup" class; null when the library lacks it.
  static std::shared_ptr<BoosterPopup> create(const rt::ClipLibrary& library, std::shared_ptr<Stats> stats,
                                              uint32_t kind);

  // 0 removecolor, 1 anyball.
  uint32_t type() const { return type_; }
  uint32_t price() const { return tipArr[type_]; }

  void closeBuy(rt::Event& event);
  void showf(rt::Event& event);
  void buy(rt::Event& event);

 private:
  void able();
  // Enough coins for the price, and room in the offered booster's count for one more.
  bool canBuy() const;
  uint32_t& count() const;
  void continueHandler();
  void listen(const char* child, const char* type, void (BoosterPopup::*handler)(rt::Event&));

  std::shared_ptr<Stats> stats;
  uint32_t type_ = 0;
};

#pragma once
// The offer of five more balls for five coins when the launcher has run empty: a two-language
// layout with `close_btn` (decline) and `buy_btn` (accept). The play screen gives the buttons
// their meaning.
#include <cstdint>
#include <memory>

#include "glue/LocalizedClip.hpp"

class Stats;
namespace rt {
class ClipLibrary;
}

class BuyBallsPopup : public LocalizedClip {
 public:
  static constexpr uint32_t BALLS = 5;
  static constexpr uint32_t PRICE = 5;

  explicit BuyBallsPopup(std::shared_ptr<const rt::Timeline> timeline) : LocalizedClip(std::move(timeline)) {}
  // The art's "BuyBallsPopup"; null when the library lacks it.
  static std::shared_ptr<BuyBallsPopup> create(const rt::ClipLibrary& library);

  // The purchase behind `buy_btn`: with at least PRICE coins takes them and answers true; with
  // fewer changes nothing. The coins are saved with the next save of the progress.
  static bool pay(Stats& stats);

  std::shared_ptr<rt::DisplayObject> closeButton() const { return getChildByName("close_btn"); }
  std::shared_ptr<rt::DisplayObject> buyButton() const { return getChildByName("buy_btn"); }
};

#pragma once
// The host's layer above the stage for platform pictures: the advertising stand-in's banner
// strip (bottom centre) and its full-screen panel with a close control. It is drawn in stage
// coordinates after the stage and takes the pointer wherever it draws, so a press on the banner
// or the panel never reaches the game.
#include <memory>

#include "platform/display/Sprite.hpp"
#include "platform/display/TextField.hpp"

namespace rt {

class LocalAdService;

class AdOverlay {
 public:
  static constexpr double CLOSE_SIZE = 44;

  AdOverlay(double stageWidth, double stageHeight);

  // Follows the advertising stand-in's state (nothing shows for another service).
  void sync();
  // The root of the overlay's pictures, drawn over the stage.
  const Sprite& root() const { return *root_; }
  bool bannerShown() const { return banner_->visible(); }
  bool panelShown() const { return panel_->visible(); }

  // Pointer input in stage coordinates: true when the overlay takes it.
  bool covers(double x, double y) const;
  bool pointerDown(double x, double y);
  // True when the overlay took the press that this release ends.
  bool pointerUp(double x, double y);
  // Whether a hand cursor belongs at the point (the panel's close control).
  bool handCursorAt(double x, double y) const;

 private:
  bool onClose(double x, double y) const;
  LocalAdService* service() const;

  double width_;
  double height_;
  std::shared_ptr<Sprite> root_;
  std::shared_ptr<Sprite> banner_;
  std::shared_ptr<Sprite> panel_;
  bool pressTaken_ = false;
  bool pressOnClose_ = false;
};

}  // namespace rt

/*
 * Builds the banner and panel pictures once, hidden, and afterwards only switches their
 * visibility. sync copies the ad service's state into those two flags, and the hit tests read the
 * flags rather than the service, so they answer as of the last sync. A press is claimed in
 * pointerDown, and the matching pointerUp goes by that claim.
 */
#include "platform/host/AdOverlay.hpp"

#include "platform/device/LocalAdService.hpp"

namespace rt {

namespace {

std::shared_ptr<TextField> label(const std::string& text, double x, double y, double w, double h, double size,
                                 std::uint32_t color) {
  auto field = std::make_shared<TextField>(w, h);
  TextFormat f;
  f.size = size;
  f.bold = true;
  f.color = color;
  f.align = TextAlign::Center;
  field->setFormat(f);
  field->setText(text);
  field->setX(x);
  field->setY(y);
  field->setMouseEnabled(false);
  return field;
}

}  // namespace

AdOverlay::AdOverlay(double stageWidth, double stageHeight)
    : width_(stageWidth),
      height_(stageHeight),
      root_(std::make_shared<Sprite>()),
      banner_(std::make_shared<Sprite>()),
      panel_(std::make_shared<Sprite>()) {
  // covers asks for the same rectangle, so the strip drawn and the strip that takes the pointer
  // agree.
  AdRect r = LocalAdService::bannerRect(stageWidth, stageHeight);
  auto& g = banner_->graphics();
  g.beginFill(0x1b2a44);
  g.drawRect(r.x, r.y, r.width, r.height);
  g.beginFill(0xf4f7fb);
  // Inset by 2 on each side, which leaves the dark fill showing as a border.
  g.drawRect(r.x + 2, r.y + 2, r.width - 4, r.height - 4);
  banner_->addChild(label("advertisement", r.x, r.y + r.height / 2 - 12, r.width, 24, 16, 0x1b2a44));
  banner_->setVisible(false);

  auto& p = panel_->graphics();
  p.beginFill(0x0b1424, 0.92);
  p.drawRect(0, 0, stageWidth, stageHeight);
  p.beginFill(0xf4f7fb);
  p.drawRoundRect(40, stageHeight / 2 - 120, stageWidth - 80, 240, 24, 24);
  p.beginFill(0xe8412c);
  // On a stage 584 wide the centre is (554, 30) and the radius 22. onClose repeats this geometry,
  // so the two must change together.
  p.drawCircle(stageWidth - 8 - CLOSE_SIZE / 2, 8 + CLOSE_SIZE / 2, CLOSE_SIZE / 2);
  p.lineStyle(5, 0xffffff, 1, LineCap::Round);
  double cx = stageWidth - 8 - CLOSE_SIZE / 2, cy = 8 + CLOSE_SIZE / 2, d = CLOSE_SIZE / 5;
  p.moveTo(cx - d, cy - d);
  p.lineTo(cx + d, cy + d);
  p.moveTo(cx + d, cy - d);
  p.lineTo(cx - d, cy + d);
  panel_->addChild(label("advertisement", 40, stageHeight / 2 - 20, stageWidth - 80, 40, 28, 0x1b2a44));
  panel_->setVisible(false);

  root_->addChild(banner_);
  // Added last, so the panel lies over the banner when both show.
  root_->addChild(panel_);
}

// Null when the shared service is of another kind. It is looked up at each call, because the
// shared service can be replaced.
LocalAdService* AdOverlay::service() const { return dynamic_cast<LocalAdService*>(&AdService::shared()); }

void AdOverlay::sync() {
  LocalAdService* ads = service();
  banner_->setVisible(ads && ads->bannerVisible());
  panel_->setVisible(ads && ads->interstitialShowing());
}

bool AdOverlay::covers(double x, double y) const {
  // The panel takes every point, even one outside the stage.
  if (panel_->visible()) return true;
  if (!banner_->visible()) return false;
  AdRect r = LocalAdService::bannerRect(width_, height_);
  return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

bool AdOverlay::onClose(double x, double y) const {
  double cx = width_ - 8 - CLOSE_SIZE / 2, cy = 8 + CLOSE_SIZE / 2;
  // Compares squared distances, the rim included: 22 squared is 484, so a point 16 off both ways
  // (512) misses.
  return panel_->visible() && (x - cx) * (x - cx) + (y - cy) * (y - cy) <= CLOSE_SIZE * CLOSE_SIZE / 4;
}

bool AdOverlay::pointerDown(double x, double y) {
  pressTaken_ = covers(x, y);
  pressOnClose_ = pressTaken_ && onClose(x, y);
  return pressTaken_;
}

bool AdOverlay::pointerUp(double x, double y) {
  bool taken = pressTaken_;
  // Closing needs both press and release on the circle, so sliding off cancels it. The sync hides
  // the panel at once.
  if (taken && pressOnClose_ && onClose(x, y)) {
    if (LocalAdService* ads = service()) ads->dismissInterstitial();
    sync();
  }
  pressTaken_ = pressOnClose_ = false;
  // Reports the claim made at the press, even if the panel has just closed, so the stage never
  // gets a release without its press.
  return taken;
}

bool AdOverlay::handCursorAt(double x, double y) const { return onClose(x, y); }

}  // namespace rt

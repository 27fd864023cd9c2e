/*
 * Draws one number, builds both the picture's and the page's address from it, and requests the
 * picture while still in the constructor. The loader is added empty and masked to the square;
 * smoothOnComplete fills it when the picture arrives, and a failure only logs a line.
 */
#include "frontend/PromoPicture.hpp"

#include <algorithm>
#include <iostream>

#include "core/MathUtil.hpp"
#include "platform/device/Settings.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/Shape.hpp"

PromoPicture::PromoPicture(std::string server, rt::HttpClient* http)
    : request_(http ? *http : rt::HttpClient::shared()) {
  if (server.empty()) server = rt::Settings::shared().promotionServer;
  // With or without a closing slash the base gives the same address: a draw of 7 ends in
  // "/android/adv_07.png".
  if (!server.empty() && server.back() != '/') server += '/';
  const std::string name = server + "android/adv_" + digits(MathUtil::randomInt(1, 12));
  pictureUrl_ = name + ".png";
  _url = name + ".html";

  auto square = std::make_shared<rt::Shape>();
  square->graphics().beginFill(0xffffff, 1);
  square->graphics().drawRect(0, 0, SIDE, SIDE);
  square->graphics().endFill();
  addChild(square);

  loader_ = std::make_shared<rt::Sprite>();
  addChild(loader_);
  loader_->setMask(square);
  loader_->setScale(PICTURE_SCALE);
  setMouseChildren(false);
  request_.getPicture(
      pictureUrl_, [this](const rt::Picture& picture) { smoothOnComplete(picture); },
      [](const std::string& reason) { std::clog << "promotion picture: " << reason << "\n"; });
}

std::string PromoPicture::digits(uint32_t number) {
  return (number < 10 ? "0" : "") + std::to_string(number);
}

void PromoPicture::smoothOnComplete(const rt::Picture& picture) {
  // A picture without area is dropped, leaving the loader empty.
  if (picture.width <= 0 || picture.height <= 0) return;
  auto data = std::make_shared<rt::BitmapData>(picture.width, picture.height, true);
  std::copy(picture.pixels.begin(), picture.pixels.end(), data->data());
  // The pixels were written straight into the buffer, so the bitmap data has to be told.
  data->markChanged();
  loader_->addChild(std::make_shared<rt::Bitmap>(data, rt::PixelSnapping::Auto, true));
}

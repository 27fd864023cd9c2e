/*
 * Runs a chain of two fetches that starts in the constructor: the board document first, then the
 * picture it names, which ends up as a scaled bitmap inside `ad_mc`. Results arrive through
 * callbacks, and a failure is only logged, leaving the layout as it was. A click on the board
 * combines the app id from the document with the system name to choose the store address.
 */
#include "frontend/LoadingScreen.hpp"

#include <algorithm>
#include <iostream>
#include <pugixml.hpp>

#include "platform/device/UrlOpener.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/MouseEvent.hpp"

LoadingScreen::LoadingScreen(std::shared_ptr<const rt::Timeline> timeline)
    : LoadingScreen(std::move(timeline), PromotionBoard::fromSettings()) {}

// board_ is declared ahead of the two requests and so is initialised before them; they must read
// board_.http, as the parameter has already been moved from. The fetch starts last because it uses
// these members.
LoadingScreen::LoadingScreen(std::shared_ptr<const rt::Timeline> timeline, PromotionBoard board)
    : LocalizedClip(std::move(timeline)),
      board_(std::move(board)),
      boardRequest_(board_.http ? *board_.http : rt::HttpClient::shared()),
      picRequest_(board_.http ? *board_.http : rt::HttpClient::shared()) {
  loadAdXML();
}

LoadingScreen::~LoadingScreen() {
  // The listener is bound to this object, so it must go before the object does, in case `ad_mc` is
  // still held elsewhere.
  if (auto ad = adMc()) ad->removeEventListener(rt::MouseEvent::CLICK, this, &LoadingScreen::onBoardClick);
}

std::shared_ptr<rt::DisplayObjectContainer> LoadingScreen::adMc() const {
  return std::dynamic_pointer_cast<rt::DisplayObjectContainer>(getChildByName("ad_mc"));
}

void LoadingScreen::loadAdXML() {
  // An empty server switches the board off: nothing is requested and boardRead_ stays false.
  if (board_.server.empty()) return;
  // The callbacks capture a bare this, so they must not run once the screen is destroyed.
  boardRequest_.getText(
      board_.boardUrl(), [this](const std::string& body) { onBoard(body); },
      [this](const std::string& reason) { errorHandler(reason); });
}

void LoadingScreen::onBoard(const std::string& body) {
  pugi::xml_document doc;
  if (!doc.load_buffer(body.data(), body.size())) {
    errorHandler("the board is not well-formed XML");
    return;
  }
  pugi::xml_node unit = doc.document_element().child("Unit");
  if (!unit) {
    errorHandler("the board has no Unit");
    return;
  }
  appId_ = PromotionBoard::trimmed(unit.child("appId").text().as_string());
  boardRead_ = true;
  showPic(PromotionBoard::trimmed(unit.child("image").text().as_string()));
  // Added whether or not the picture can be shown: a bad image address is logged by showPic, and
  // the click still works.
  if (auto ad = adMc()) ad->addEventListener(rt::MouseEvent::CLICK, this, &LoadingScreen::onBoardClick);
}

void LoadingScreen::showPic(const std::string& address) {
  if (!rt::HttpClient::isWebAddress(address)) {
    errorHandler("the board's picture is not at an absolute http or https address");
    return;
  }
  picRequest_.getPicture(
      address, PICTURE_CAP, [this](const rt::Picture& picture) { onPicture(picture); },
      [this](const std::string& reason) { errorHandler(reason); });
}

void LoadingScreen::onPicture(const rt::Picture& picture) {
  auto ad = adMc();
  if (!ad || picture.width <= 0 || picture.height <= 0) return;
  auto data = std::make_shared<rt::BitmapData>(picture.width, picture.height, true);
  // The bitmap is sized from the picture, so the pixels must number no more than width times
  // height.
  std::copy(picture.pixels.begin(), picture.pixels.end(), data->data());
  data->markChanged();
  auto bitmap = std::make_shared<rt::Bitmap>(data, rt::PixelSnapping::Auto, true);
  // Each axis is scaled by itself, so proportions may change: a 948 x 236 picture gets 0.5 across
  // and 1 down.
  bitmap->setScaleX(PIC_WIDTH / picture.width);
  bitmap->setScaleY(PIC_HEIGHT / picture.height);
  pic_ = bitmap;
  ad->addChild(bitmap);
}

void LoadingScreen::onBoardClick(rt::Event&) { showURL(appId_); }

void LoadingScreen::showURL(const std::string& appId) {
  // Without an app id no page opens, not even on the branch that does not use the id.
  if (appId.empty()) return;
  std::string address;
  if (board_.systemName.find("Linux") != std::string::npos)
    address = board_.storeUrl;  // Android: always the game's own page
  else
    address = getRateUrl() + PromotionBoard::percentEncode(appId);
  rt::UrlOpener& urls = board_.urls ? *board_.urls : rt::UrlOpener::shared();
  urls.open(address);
}

// Versions 1 to 6 get the review prefix; 0, meaning no version was read, gets the app prefix.
std::string LoadingScreen::getRateUrl() const {
  const int v = iosVersion();
  return v >= 1 && v <= 6 ? board_.storeReviewPrefix : board_.storeAppPrefix;
}

// Reads the single character after "iPhoneOS" once spaces are gone: "iPhone OS 6.1" becomes
// "iPhoneOS6.1", whose index 8 holds 6. Other system names give 0.
int LoadingScreen::iosVersion() const {
  std::string name;
  for (char c : board_.systemName)
    if (c != ' ') name += c;
  if (name.find("iPhone") == std::string::npos || name.size() <= 8) return 0;
  const char digit = name[8];
  return digit >= '0' && digit <= '9' ? digit - '0' : 0;
}

void LoadingScreen::errorHandler(const std::string& reason) {
  std::clog << "promotion board: " << reason << "\n";
}

#pragma once
// The pre-level screen's two-language layout with the promotion board: at once it fetches the
// board document from the promotion server, shows the picture it names in `ad_mc` (stretched to
// 474 x 236) and, once the document is read, opens a store page when the board is touched. A
// slow, broken or hostile board leaves the board empty and never holds up a frame; a picture
// larger than the board can show (PICTURE_CAP) is refused before it is decoded.
#include <memory>
#include <string>

#include "frontend/PromotionBoard.hpp"
#include "glue/LocalizedClip.hpp"
#include "platform/display/Stage.hpp"
#include "platform/net/HttpClient.hpp"

class LoadingScreen : public LocalizedClip {
 public:
  static constexpr double PIC_WIDTH = 474;
  static constexpr double PIC_HEIGHT = 236;
  // The largest window the board is drawn in: the stage filling the 2160 rows of a 4K desktop.
  static constexpr double LARGEST_WINDOW_HEIGHT = 2160;
  // The largest picture the board takes: twice what its box covers in that window, a side
  // (2401 x 1196 pixels).
  static constexpr rt::PictureCap PICTURE_CAP =
      rt::PictureCap::covering(2 * PIC_WIDTH * LARGEST_WINDOW_HEIGHT / rt::Stage::DESIGN_HEIGHT,
                               2 * PIC_HEIGHT * LARGEST_WINDOW_HEIGHT / rt::Stage::DESIGN_HEIGHT);

  // The game's own board (settings and shared services).
  explicit LoadingScreen(std::shared_ptr<const rt::Timeline> timeline);
  LoadingScreen(std::shared_ptr<const rt::Timeline> timeline, PromotionBoard board);
  ~LoadingScreen() override;

  void loadAdXML();
  void showPic(const std::string& address);
  void showURL(const std::string& appId);
  std::string getRateUrl() const;
  int iosVersion() const;

  const std::shared_ptr<rt::DisplayObject>& pic() const { return pic_; }
  const std::string& appId() const { return appId_; }
  // Whether the board document has been read (a touch on the board now opens a page).
  bool boardRead() const { return boardRead_; }

 private:
  void onBoard(const std::string& body);
  void onPicture(const rt::Picture& picture);
  void onBoardClick(rt::Event& event);
  void errorHandler(const std::string& reason);
  std::shared_ptr<rt::DisplayObjectContainer> adMc() const;

  PromotionBoard board_;
  rt::HttpRequest boardRequest_;
  rt::HttpRequest picRequest_;
  std::shared_ptr<rt::DisplayObject> pic_;
  std::string appId_;
  bool boardRead_ = false;
};

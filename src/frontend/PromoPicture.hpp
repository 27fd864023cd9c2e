#pragma once
// One of the promotion server's twelve pictures, drawn at random, shown in a 161 x 161 square at
// 0.64 of its size, with the address of the page that belongs to it. No screen shows one yet.
#include <memory>
#include <string>

#include "platform/display/Sprite.hpp"
#include "platform/net/HttpClient.hpp"

class PromoPicture : public rt::Sprite {
 public:
  static constexpr double SIDE = 161;
  static constexpr double PICTURE_SCALE = 0.64;

  // `server` is the promotion server's base address; the game's own when empty.
  explicit PromoPicture(std::string server = "", rt::HttpClient* http = nullptr);

  const std::string& url() const { return _url; }
  const std::string& pictureUrl() const { return pictureUrl_; }
  // The loader: holds the picture once it has arrived.
  const std::shared_ptr<rt::Sprite>& loader() const { return loader_; }

  // "01" .. "12" for a draw of 1 .. 12.
  static std::string digits(uint32_t number);

 private:
  void smoothOnComplete(const rt::Picture& picture);

  std::string _url;
  std::string pictureUrl_;
  std::shared_ptr<rt::Sprite> loader_;
  rt::HttpRequest request_;
};

#pragma once
// The play screen's short messages (a combo with the balls it earned, a picked star), shown one
// at a time on the scene's messages clip for 2 s each; messages that come meanwhile wait in line.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/display/MovieClip.hpp"

struct QueuedMessage {
  std::string message;
  std::uint32_t addNumber = 0;
};

class MessagesPanel {
 public:
  static constexpr double MESSAGE_TIME = 2;

  explicit MessagesPanel(std::shared_ptr<rt::MovieClip> clip);

  void showMessage(const std::string& message, std::uint32_t addNumber = 0);

  bool isPlaying() const { return playing; }
  std::size_t queued() const { return queue.size(); }

 private:
  void play(const QueuedMessage& message);
  void onMessageEnd();

  std::shared_ptr<rt::MovieClip> panel;
  std::deque<QueuedMessage> queue;
  bool playing = false;
  // Tween callbacks are dropped once the panel has gone.
  std::shared_ptr<bool> life = std::make_shared<bool>(true);
};

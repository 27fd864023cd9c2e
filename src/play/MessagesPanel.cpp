/*
 * Plays one message at a time by tweening the panel clip through its frames; the tween's end hides
 * the panel and starts the next queued message, so a chain runs on by itself after the first call.
 */
#include "play/MessagesPanel.hpp"

#include <algorithm>
#include <cctype>

#include "platform/anim/Anim.hpp"
#include "platform/display/TextField.hpp"
#include "play/ChildPath.hpp"

MessagesPanel::MessagesPanel(std::shared_ptr<rt::MovieClip> clip) : panel(std::move(clip)) {
  panel->stop();
  panel->setVisible(false);
}

void MessagesPanel::showMessage(const std::string& message, std::uint32_t addNumber) {
  if (playing) {
    queue.push_back({message, addNumber});
    return;
  }
  play({message, addNumber});
}

void MessagesPanel::play(const QueuedMessage& message) {
  playing = true;
  panel->setVisible(true);
  panel->gotoAndStop(1);
  std::string label = message.message;
  // The text clip's labels are looked up in lower case, so "Combo" goes to the label "combo".
  std::transform(label.begin(), label.end(), label.begin(), [](unsigned char c) { return std::tolower(c); });
  if (auto text = ChildPath::as<rt::MovieClip>(panel, "text_mc")) text->gotoAndStop(label);
  // Zero means no number, and hides the value and cloud that an earlier message may have left
  // showing.
  const bool number = message.addNumber > 0;
  auto value = ChildPath::as<rt::TextField>(panel, "value_mc/value_cached_mc/value_txt");
  if (value) {
    value->setVisible(number);
    if (number) value->setText("+" + std::to_string(message.addNumber));
  }
  if (auto cloud = ChildPath::find(panel, "cloud_mc")) cloud->setVisible(number);
  rt::Anim::tweens().fromTo(panel, MESSAGE_TIME, {{"frame", 1}}, {{"frame", panel->totalFrames()}},
                            rt::TweenOptions()
                                .ease(rt::Ease::linear())
                                .onComplete([this] { onMessageEnd(); })
                                .owner(std::weak_ptr<bool>(life)));
}

void MessagesPanel::onMessageEnd() {
  panel->setVisible(false);
  playing = false;
  if (queue.empty()) return;
  // Copied out before the pop, since play takes a reference and pop_front destroys the queue's
  // element.
  const QueuedMessage next = queue.front();
  queue.pop_front();
  play(next);
}

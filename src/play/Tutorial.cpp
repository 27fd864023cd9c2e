/*
 * Counts advances and, at fixed ones, shows the next text or fades the cloud out. Texts 1 to 5
 * come at advances 1, 2, 6, 13 and 16, and the cloud goes at 4, 10 and 20; the rest change
 * nothing. The gnome is held while a text is up and let go with each fade.
 */
#include "play/Tutorial.hpp"

#include "platform/anim/Anim.hpp"
#include "play/ChildPath.hpp"
#include "play/Gnome.hpp"

const std::array<std::optional<PointerPlace>, 5> Tutorial::POINTER_PLACES = {{
    PointerPlace{340, 400, -20, false},
    std::nullopt,
    PointerPlace{88, 330, -20, true},
    PointerPlace{130, 738, -30, false},
    PointerPlace{478, 117, 90, false},
}};

Tutorial::Tutorial(Gnome& g, std::shared_ptr<rt::MovieClip> cloudClip, std::shared_ptr<rt::MovieClip> hand)
    : cloud(std::move(cloudClip)), pointer(std::move(hand)), gnome(&g) {
  cloud->setX(CLOUD_X);
  cloud->setY(CLOUD_Y);
  addChild(cloud);
  setMouseEnabled(false);
  setMouseChildren(false);
  addChild(pointer);
  hide(false);
  next = 1;
}

void Tutorial::hide(bool fade) {
  if (fade) {
    rt::Anim::tweens().to(cloud, 1, {{"autoAlpha", 0}}, rt::TweenOptions().ease(rt::Ease::quadOut()));
  } else {
    cloud->setVisible(false);
  }
  cloud->stop();
  pointer->setVisible(false);
  pointer->stop();
}

void Tutorial::showNext() {
  // A fade still running would go on lowering the alpha under the new text.
  rt::Anim::tweens().killTweensOf(cloud, true);
  // A cloud still up, as at advance 2, only changes its text instead of playing again from frame
  // 1.
  if (!cloud->visible()) {
    cloud->setVisible(true);
    cloud->gotoAndPlay(1);
  }
  // A finished fade leaves the alpha at 0, so it is restored here.
  cloud->setAlpha(1);
  if (auto text = ChildPath::as<rt::MovieClip>(cloud, "cont/text")) text->gotoAndStop(static_cast<int>(next));
  const auto& place = next >= 1 && next <= POINTER_PLACES.size() ? POINTER_PLACES[next - 1] : std::nullopt;
  if (place) {
    pointer->setX(place->x);
    pointer->setY(place->y);
    pointer->setRotation(place->rotation);
    pointer->setScaleX(place->mirrored ? -1 : 1);
    pointer->setVisible(true);
    pointer->play();
  } else {
    pointer->setVisible(false);
    pointer->stop();
  }
  ++next;
}

void Tutorial::update() {
  switch (progress++) {
    case 1:
      gnome->makeIdle();
      showNext();
      break;
    case 2:
      showNext();
      break;
    case 4:
    case 10:
    case 20:
      gnome->stopIdle();
      hide(true);
      break;
    case 6:
      gnome->emotion(Gnome::HOT);
      gnome->makeIdle();
      showNext();
      break;
    case 13:
    case 16:
      gnome->emotion(Gnome::DANGER);
      gnome->makeIdle();
      showNext();
      break;
    default:
      break;
  }
}

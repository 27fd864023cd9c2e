#pragma once
// The lesson of the first level: a speech cloud with one of five texts and, for most of them, a
// pointing hand at a fixed place of the screen; the gnome's head stands still while a text is up.
// It moves on by advances: one shortly after the level starts and one with every shot.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/display/MovieClip.hpp"
#include "platform/display/Sprite.hpp"

class Gnome;

struct PointerPlace {
  double x;
  double y;
  double rotation;
  bool mirrored;
};

class Tutorial : public rt::Sprite {
 public:
  static constexpr double CLOUD_X = 370;
  static constexpr double CLOUD_Y = 410;
  // The hand's place for texts 1 to 5; text 2 has none.
  static const std::array<std::optional<PointerPlace>, 5> POINTER_PLACES;

  // The gnome is not owned and must outlive the tutorial's advances.
  Tutorial(Gnome& gnome, std::shared_ptr<rt::MovieClip> cloud, std::shared_ptr<rt::MovieClip> pointer);

  // One advance.
  void update();
  void hide(bool fade);

  std::uint32_t nextText() const { return next; }
  std::uint32_t advances() const { return progress - 1; }
  const std::shared_ptr<rt::MovieClip>& cloudClip() const { return cloud; }
  const std::shared_ptr<rt::MovieClip>& pointerClip() const { return pointer; }

 private:
  void showNext();

  std::shared_ptr<rt::MovieClip> cloud;
  std::shared_ptr<rt::MovieClip> pointer;
  Gnome* gnome;
  std::uint32_t next = 1;
  std::uint32_t progress = 1;
};

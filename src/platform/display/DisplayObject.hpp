#pragma once
// Anything on the display list: position, scale, rotation (degrees, clockwise), alpha,
// visibility, name, blend mode, colour transform, mask and pointer flags, with bounds in any
// coordinate space and width/height set through scale. Display objects are held by
// std::shared_ptr; the link to the parent is weak (non-owning). They receive events in capture, target and
// bubble phases along their ancestors, and the tweening engine drives them by property name
// ("x", "y", "scaleX", "scaleY", "rotation", "alpha", "visible", "width", "height").
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/anim/Tweenable.hpp"
#include "platform/display/BlendMode.hpp"
#include "platform/display/ColorTransform.hpp"
#include "platform/display/EventDispatcher.hpp"
#include "platform/display/Matrix.hpp"
#include "platform/display/Point.hpp"
#include "platform/display/Rect.hpp"

namespace rt {

class DisplayObjectContainer;
class Stage;

// What kind of object it is, for code that walks the list and draws it (no casts needed).
enum class DisplayKind { Other, Shape, Container, Sprite, Bitmap, Text, Button };

// What the renderer that draws a stage frame by frame learned of an object when it last measured
// it: the output pixels its drawing covers (a rectangle that holds every pixel it touches) and a
// few facts of its subtree. The renderer keeps it up to date; the display list only forgets it
// when the object leaves its parent.
struct Footprint {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;              // the whole subtree, x1/y1 exclusive
  int ownX0 = 0, ownY0 = 0, ownX1 = 0, ownY1 = 0;  // its own drawing, children left out
  bool shown = false;                              // drawn at all (visible, not a mask, not faded out)
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};

class DisplayObject : public EventDispatcher,
                      public Tweenable,
                      public std::enable_shared_from_this<DisplayObject> {
 public:
  DisplayObject();
  ~DisplayObject() override;

  // --- transform and look ---
  double x() const { return x_; }
  double y() const { return y_; }
  double scaleX() const { return scaleX_; }
  double scaleY() const { return scaleY_; }
  double rotation() const { return rotation_; }
  double alpha() const { return alpha_; }
  bool visible() const { return visible_; }
  void setX(double v);
  void setY(double v);
  void setScaleX(double v);
  void setScaleY(double v);
  void setScale(double v) {
    setScaleX(v);
    setScaleY(v);
  }
  // Kept within -180..180.
  void setRotation(double degrees);
  void setAlpha(double v);
  void setVisible(bool v);

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  BlendMode blendMode() const { return blendMode_; }
  void setBlendMode(BlendMode m);
  const ColorTransform& colorTransform() const { return colorTransform_; }
  void setColorTransform(const ColorTransform& ct);

  // The object's transform in its parent (from x, y, scale and rotation), and the full
  // transform to the stage (or to the top of its tree when off stage).
  Matrix matrix() const;
  // Sets x, y, scale and rotation from a matrix without skew.
  void setMatrix(const Matrix& m);
  Matrix concatenatedMatrix() const;
  // Alpha and colour transform of this object and all its ancestors.
  double concatenatedAlpha() const;
  ColorTransform concatenatedColorTransform() const;

  // Only the parts of this object inside the mask's drawn area show (and take the pointer).
  // The mask is usually a child of this object or a sibling; it is not drawn itself.
  std::shared_ptr<DisplayObject> mask() const { return mask_; }
  void setMask(std::shared_ptr<DisplayObject> m);
  // Whether this object serves as some object's mask.
  bool isMask() const { return maskOwners_ > 0; }

  // --- pointer ---
  // Whether this object can be the target of pointer events (its children may be, even when not).
  bool mouseEnabled() const { return mouseEnabled_; }
  void setMouseEnabled(bool v) { mouseEnabled_ = v; }
  // A hint for the host to show a hand cursor over this object.
  bool buttonMode() const { return buttonMode_; }
  void setButtonMode(bool v) { buttonMode_ = v; }
  bool tabEnabled() const { return tabEnabled_; }
  void setTabEnabled(bool v) { tabEnabled_ = v; }
  // Whether this kind of object can be a pointer target at all (shapes and bitmaps cannot:
  // their parent takes the event).
  virtual bool isInteractive() const { return false; }

  // Renderer hint: draw this subtree once into a bitmap and reuse it while nothing changes.
  bool cacheAsBitmap() const { return cacheAsBitmap_; }
  void setCacheAsBitmap(bool v);

  // --- change marks (for renderers) ---
  // Every change of what an object shows stamps it with the change clock, and its ancestors
  // learn that something below them changed (the climb stops at an ancestor already told since
  // the clock last moved). Setters mark only when the value really changes.
  // When its own look (place, alpha, colour, visibility, blend mode, mask, flag) or its own
  // content (drawing, text, pixels, children list, button state) last changed.
  std::uint64_t changeStamp() const { return changeStamp_; }
  // When its own look alone last changed: what places and colours its children.
  std::uint64_t lookStamp() const { return lookStamp_; }
  // When its own content or anything in its subtree last changed: what a picture of the subtree,
  // placed by the object's own look, depends on.
  std::uint64_t contentStamp() const { return contentStamp_; }
  // Marks the object's own content changed, for changes made without a setter.
  void markChanged();
  // Moves the clock on and returns a stamp that every change made so far is at or below, and
  // every later change above. A renderer takes one at the start of each frame.
  static std::uint64_t sealChanges() { return changeClock_++; }
  // The stamp changes made now get.
  static std::uint64_t changeClock() { return changeClock_; }
  // The kind of object (what the renderer draws of it).
  virtual DisplayKind displayKind() const { return DisplayKind::Other; }
  // The renderer's record of this object (see Footprint).
  Footprint& footprint() const { return footprint_; }

  // --- tree ---
  std::shared_ptr<DisplayObjectContainer> parent() const;
  // The same without taking a share of it (for walks up the tree that keep nothing).
  const DisplayObjectContainer* parentObject() const { return parent_; }
  // The stage this object is shown on, or null when it is off stage.
  std::shared_ptr<Stage> stage() const;
  // The top of this object's tree (the stage when on stage).
  std::shared_ptr<DisplayObject> root() const;
  bool onStage() const { return onStage_; }

  // --- coordinates and bounds ---
  // From this object's coordinates to the stage's and back.
  Point localToGlobal(const Point& p) const;
  Point globalToLocal(const Point& p) const;
  // Bounds of what this object draws (its children included), strokes included, in the
  // coordinates of `space` (null or this object: its own coordinates). An object that draws
  // nothing has the rectangle (0, 0, 0, 0) at its position in that space.
  Rect getBounds(const DisplayObject* space) const;
  Rect getBounds(const std::shared_ptr<DisplayObject>& space) const { return getBounds(space.get()); }
  // Width and height of the bounds in the parent's coordinates; setting them changes scale.
  double width() const;
  double height() const;
  virtual void setWidth(double w);
  virtual void setHeight(double h);

  // Whether the point (stage coordinates) lies on this object: on its drawn shapes when
  // `shapeFlag`, else within its bounds. Hidden objects still answer.
  bool hitTestPoint(double stageX, double stageY, bool shapeFlag = true) const;
  // Whether a point in this object's coordinates lies inside its mask's drawing (always true
  // without a mask): a masked object only covers points there.
  bool insideMask(const Point& local) const;

  // --- events ---
  // Capture phase from the stage down to the parent, target, bubble phase back up.
  bool dispatchEvent(Event& event) override;
  bool willTrigger(const std::string& type) const override;

  // --- Tweenable ---
  std::optional<double> getTweenProperty(std::string_view name) const override;
  bool setTweenProperty(std::string_view name, double value) override;

  // Bounds of this object's own content and children in its own coordinates transformed by
  // `m`, strokes included; nullopt when it draws nothing. The building block of getBounds.
  virtual std::optional<Rect> contentBounds(const Matrix& m) const;
  // Whether this object's drawn content (children included, hidden ones not) covers the point
  // given in its own coordinates.
  virtual bool hitTestLocal(const Point& local) const;

 protected:
  // Marks the object's own look changed (its subtree's picture still stands).
  void markLookChanged();
  // Tells the ancestors from `from` up that something below them changed.
  static void markAncestors(DisplayObject* from);

  // Who has written which part of the look by code: the timeline leaves those alone.
  struct Scripted {
    bool transform = false;
    bool alpha = false;
    bool color = false;
  };

 private:
  friend class DisplayObjectContainer;
  friend class MovieClip;
  friend class Stage;
  friend class StageHitSearch;

  // Called by the container when the object joins or leaves a stage (sends the stage events).
  void setOnStage(bool on);
  std::shared_ptr<DisplayObject> self() const;
  const DisplayObject* topAncestor() const;

  // Non-owning link to the parent, set and cleared by the parent (also when the parent dies),
  // so it works inside constructors too, before any shared_ptr to the parent exists.
  DisplayObjectContainer* parent_ = nullptr;
  double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
  bool visible_ = true;
  std::string name_;
  BlendMode blendMode_ = BlendMode::Normal;
  ColorTransform colorTransform_;
  std::shared_ptr<DisplayObject> mask_;
  int maskOwners_ = 0;
  bool mouseEnabled_ = true;
  bool buttonMode_ = false;
  bool tabEnabled_ = false;
  bool cacheAsBitmap_ = false;
  bool onStage_ = false;
  Scripted scripted_;
  bool timelineWriting_ = false;
  std::uint64_t changeStamp_ = 0;
  std::uint64_t lookStamp_ = 0;
  std::uint64_t contentStamp_ = 0;
  mutable Footprint footprint_;

  inline static std::uint64_t changeClock_ = 1;
};

}  // namespace rt

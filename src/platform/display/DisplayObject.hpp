#pragma once
// Anything on the display list: position, scale, rotation (degrees, clockwise), alpha,
// visibility, name, blend mode, colour transform, mask and pointer flags, with bounds in any
// coordinate space and width/height set through scale. Display objects are held by
// std::shared_ptr; the link to the parent is weak (non-owning). They receive events in capture, target and
// bubble phases along their ancestors, and the tweening engine drives them by property name
// ("x", "y", "scaleX", "scaleY", "rotation", "alpha", "visible", "width", "height").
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
  void setVisible(bool v) { visible_ = v; }

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  BlendMode blendMode() const { return blendMode_; }
  void setBlendMode(BlendMode m) { blendMode_ = m; }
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
  void setCacheAsBitmap(bool v) { cacheAsBitmap_ = v; }

  // --- tree ---
  std::shared_ptr<DisplayObjectContainer> parent() const;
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
};

}  // namespace rt

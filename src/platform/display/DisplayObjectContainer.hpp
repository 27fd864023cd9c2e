#pragma once
// A display object with children, drawn first to last (index 0 at the bottom). Adding a child
// that has a parent takes it from there first. Children joining or leaving the stage get
// "addedToStage" / "removedFromStage" once per placing, the whole subtree with them.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/display/DisplayObject.hpp"

namespace rt {

class DisplayObjectContainer : public DisplayObject {
 public:
  DisplayObjectContainer() = default;
  ~DisplayObjectContainer() override;

  // Return the child; null (and no change) for a null child, for this object itself or one of
  // its ancestors, or for an index out of range.
  std::shared_ptr<DisplayObject> addChild(std::shared_ptr<DisplayObject> child);
  std::shared_ptr<DisplayObject> addChildAt(std::shared_ptr<DisplayObject> child, int index);
  std::shared_ptr<DisplayObject> removeChild(const std::shared_ptr<DisplayObject>& child);
  std::shared_ptr<DisplayObject> removeChild(DisplayObject* child);
  std::shared_ptr<DisplayObject> removeChildAt(int index);
  void removeChildren();

  int numChildren() const { return static_cast<int>(children_.size()); }
  std::shared_ptr<DisplayObject> getChildAt(int index) const;
  // The first child of that name in child order, or null.
  std::shared_ptr<DisplayObject> getChildByName(std::string_view name) const;
  // The first child of that name as a T (null when missing or of another class).
  template <typename T>
  std::shared_ptr<T> getChildByNameAs(std::string_view name) const {
    return std::dynamic_pointer_cast<T>(getChildByName(name));
  }
  // -1 when it is not a child.
  int getChildIndex(const DisplayObject* child) const;
  int getChildIndex(const std::shared_ptr<DisplayObject>& child) const { return getChildIndex(child.get()); }
  // Moves a child to an index (0 .. numChildren-1); false when not a child or out of range.
  bool setChildIndex(const std::shared_ptr<DisplayObject>& child, int index);
  bool swapChildren(const std::shared_ptr<DisplayObject>& a, const std::shared_ptr<DisplayObject>& b);
  // Whether the object is this container or one of its descendants.
  bool contains(const DisplayObject* object) const;
  bool contains(const std::shared_ptr<DisplayObject>& object) const { return contains(object.get()); }
  const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }

  // When false the children take no pointer events: the container is the target of any press
  // on them.
  bool mouseChildren() const { return mouseChildren_; }
  void setMouseChildren(bool v) { mouseChildren_ = v; }
  // Keyboard focus traversal among the children.
  bool tabChildren() const { return tabChildren_; }
  void setTabChildren(bool v) { tabChildren_ = v; }

  bool isInteractive() const override { return true; }
  DisplayKind displayKind() const override { return DisplayKind::Container; }
  // Footprints of children that left this container since the renderer last looked (what they
  // covered must be drawn again); the renderer empties it.
  std::vector<Footprint>& vacated() const { return vacated_; }
  std::optional<Rect> contentBounds(const Matrix& m) const override;
  bool hitTestLocal(const Point& local) const override;

 protected:
  // Bounds and hit test of what the container draws itself, below its children (a Sprite's
  // graphics); none by default.
  virtual std::optional<Rect> ownContentBounds(const Matrix&) const { return std::nullopt; }
  virtual bool ownContentHit(const Point&) const { return false; }

 private:
  friend class DisplayObject;
  friend class Stage;
  friend class StageHitSearch;
  void detach(DisplayObject* child);

  std::vector<std::shared_ptr<DisplayObject>> children_;
  mutable std::vector<Footprint> vacated_;
  bool mouseChildren_ = true;
  bool tabChildren_ = true;
};

}  // namespace rt

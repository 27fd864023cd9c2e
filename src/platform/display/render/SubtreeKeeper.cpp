#include "platform/display/render/SubtreeKeeper.hpp"

#include <algorithm>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Graphics.hpp"
#include "platform/display/SimpleButton.hpp"
#include "platform/display/render/DrawnArea.hpp"
#include "platform/display/render/PixelBox.hpp"

namespace rt {

namespace {

// A subtree that has shown the same through this many frames that changed something is kept.
constexpr int STILL_FRAMES = 2;
// Drawing worth less than this (one plain path) is drawn afresh rather than kept.
constexpr double PICTURE_COST = 2;
// A whole frame of renderStage keeps only subtrees of at least this many items: a small picture
// copied over what lies below it rounds its edges a little differently from drawing it there, and
// a whole frame shows the same pixels as before small pieces were kept.
constexpr std::size_t LARGE_ITEMS = 8;
// Records of subtrees not drawn for this many frames that changed something are let go.
constexpr std::uint64_t FORGET_FRAMES = 60;

// What a picture of a subtree would spare: roughly how much vector drawing, text and bitmaps it
// holds, and whether anything in it cannot be kept in a picture: a blend mode (it needs what lies
// below the subtree) or a mask that lives outside it (it moves by itself).
struct Worth {
  double cost = 0;
  std::size_t items = 0;  // paths, texts (4 each) and bitmaps, hidden ones too
  bool forbidden = false;
};

void addUp(const DisplayObject& top, const DisplayObject& o, bool isTop, bool shown, Worth& w) {
  shown = shown && o.visible() && !o.isMask();
  if (shown && !isTop && o.blendMode() != BlendMode::Normal) w.forbidden = true;
  if (shown && o.mask() && !(containerOf(top) && containerOf(top)->contains(o.mask().get())))
    w.forbidden = true;
  if (const Graphics* g = graphicsOf(o)) {
    w.items += g->items().size();
    for (const auto& item : g->items()) {
      if (!shown || (!item.fill && !item.stroke)) continue;
      bool gradient =
          (item.fill && item.fill->paint.gradient) || (item.stroke && item.stroke->paint.gradient);
      w.cost += (gradient ? 4 : 1) + static_cast<double>(item.path.segments().size()) / 16;
    }
  }
  switch (o.displayKind()) {
    case DisplayKind::Text:
      w.items += 4;
      if (shown) w.cost += 4;
      break;
    case DisplayKind::Bitmap:
      w.items += 1;
      if (shown) w.cost += 0.25;
      break;
    default:
      break;
  }
  if (auto* c = containerOf(o))
    for (const auto& child : c->children()) addUp(top, *child, false, shown, w);
  if (o.displayKind() == DisplayKind::Button)
    if (auto look = static_cast<const SimpleButton&>(o).currentStateObject())
      addUp(top, *look, false, shown, w);
}

}  // namespace

void SubtreeKeeper::beginFrame(std::uint64_t seal, bool changedSomething) {
  if (!changedSomething) return;
  ++changingFrames_;
  sealsOfChangingFrames_[changingFrames_ % sealsOfChangingFrames_.size()] = seal;
}

std::uint64_t SubtreeKeeper::lastPlaced(const DisplayObject& o) {
  std::uint64_t stamp = o.lookStamp();
  for (const DisplayObject* p = o.parentObject(); p; p = p->parentObject())
    stamp = std::max(stamp, p->lookStamp());
  return stamp;
}

bool SubtreeKeeper::standsStill(std::uint64_t changedAt) const {
  // Unchanged through the last STILL_FRAMES frames that changed anything: the change clock says
  // so, whichever frames drew it.
  if (changingFrames_ <= static_cast<std::uint64_t>(STILL_FRAMES)) return false;
  return changedAt <=
         sealsOfChangingFrames_[(changingFrames_ - STILL_FRAMES) % sealsOfChangingFrames_.size()];
}

void SubtreeKeeper::weigh(const DisplayObject& o, Record& r) {
  if (r.weighed && r.weighedAt == o.contentStamp()) return;
  Worth w;
  addUp(o, o, true, true, w);
  r.worthPicture = !w.forbidden && w.cost >= PICTURE_COST;
  r.large = w.items >= LARGE_ITEMS;
  r.weighed = true;
  r.weighedAt = o.contentStamp();
}

bool SubtreeKeeper::kept(const Record& r, bool byChanges) {
  // Frames drawn by their changes keep any still decoration worth it.
  return r.worthPicture && (byChanges || r.large);
}

bool SubtreeKeeper::showsFromPicture(const DisplayObject& o, std::uint64_t placedAt, bool byChanges) {
  const DisplayKind kind = o.displayKind();
  if (kind != DisplayKind::Shape && kind != DisplayKind::Sprite && kind != DisplayKind::Container)
    return false;
  auto& r = records_[&o];
  if (r.owner.lock().get() != &o) {
    r = Record();
    r.owner = o.weak_from_this();
  }
  r.lastSeen = changingFrames_;
  if (!standsStill(std::max(placedAt, o.contentStamp()))) {
    // Drawn afresh now; once it stands still, its pixels are drawn again from its picture (see
    // startKeeping), so that they are those a whole frame shows.
    if (!r.waiting && !(r.weighed && r.weighedAt == o.contentStamp() && !r.worthPicture)) {
      r.waiting = true;
      waiting_.push_back(r.owner);
    }
    r.shownFromPicture = false;
    return false;
  }
  weigh(o, r);
  r.shownFromPicture = kept(r, byChanges);
  return r.shownFromPicture;
}

void SubtreeKeeper::startKeeping(bool byChanges, std::vector<DamageRect>& redraw) {
  // Kept from this frame on: all it covers is redrawn, so the frame shows the picture
  // everywhere, as a whole frame would.
  for (std::size_t i = 0; i < waiting_.size();) {
    auto o = waiting_[i].lock();
    auto found = o ? records_.find(o.get()) : records_.end();
    const bool known = found != records_.end() && found->second.owner.lock() == o;
    if (known && o->onStage() && o->footprint().shown &&
        !standsStill(std::max(lastPlaced(*o), o->contentStamp()))) {
      ++i;
      continue;
    }
    if (known) {
      Record& r = found->second;
      r.waiting = false;
      if (o->onStage() && o->footprint().shown) {
        weigh(*o, r);
        r.shownFromPicture = kept(r, byChanges);
        if (r.shownFromPicture && !o->footprint().empty()) redraw.push_back(rectOf(boxOf(o->footprint())));
      }
    }
    waiting_[i] = std::move(waiting_.back());
    waiting_.pop_back();
  }
}

bool SubtreeKeeper::stopShowingPicture(const DisplayObject& o) {
  if (records_.empty()) return false;
  auto found = records_.find(&o);
  if (found == records_.end() || !found->second.shownFromPicture) return false;
  found->second.shownFromPicture = false;
  return true;
}

void SubtreeKeeper::prune(bool byChanges) {
  for (auto it = records_.begin(); it != records_.end();) {
    auto o = it->second.owner.lock();
    const bool gone = !o || (it->second.lastSeen + FORGET_FRAMES < changingFrames_ &&
                             (!byChanges || !o->onStage() || !o->footprint().shown));
    it = gone ? records_.erase(it) : std::next(it);
  }
}

}  // namespace rt

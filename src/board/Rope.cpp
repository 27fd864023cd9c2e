/*
 * Builds a chain of section boxes from the clip's children and hangs a ball from it. Each section
 * is pinned to the one before, a distance joint ties the last to the first, and the physics tree
 * is then searched for a ball near the end. The balls must therefore be in the world before the
 * rope is made. Once the ball reports itself unglued, each movie-clip section runs to its last
 * frame and the rope marks itself for removal.
 */
#include "board/Rope.hpp"

#include <box2d/b2_broad_phase.h>

#include <iostream>

#include "board/Ball.hpp"
#include "board/Box.hpp"
#include "platform/anim/Anim.hpp"
#include "platform/display/MovieClip.hpp"

Rope::Rope(std::shared_ptr<rt::DisplayObject> clip) : WorldObject(std::move(clip)) {}

void Rope::make(b2World* world) {
  // Needed before the base make() at the end, because addChild() makes each section in _world.
  _world = world;
  auto clip = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(_sprite);
  const int n = clip ? clip->numChildren() : 0;
  if (n < 2) {
    std::cerr << "frostpop: a rope needs two sections or more; this one (" << n << ") holds nothing\n";
    WorldObject::make(world);
    return;
  }

  std::vector<Box*> sections;
  for (int i = 0; i < n; ++i) {
    std::shared_ptr<rt::DisplayObject> sectionClip = clip->getChildAt(i);
    std::shared_ptr<Box> section;
    if (i < n - 1)
      section = std::make_shared<Box>(sectionClip, i == 0, 0.8, 1, 0.2);
    else
      section = std::make_shared<RopeEnd>(sectionClip);
    // Must come before addChild(), which makes the fixture.
    section->makeInvisible();
    addChild(section);
    if (i > 0) {
      // The pivot is the middle of the section's top edge, given that the clip's origin is its
      // centre: with the section at y 90, the rope at y 60 and a height of 30, it lies at (90 + 60
      // - 15) / 30 = 4.5 metres.
      const b2Vec2 anchor(
          static_cast<float>((sectionClip->x() + clip->x()) / pixels_pm),
          static_cast<float>((sectionClip->y() + clip->y() - sectionClip->height() * 0.5) / pixels_pm));
      section->jointRevolute(*sections.back(), anchor);
    }
    sections.push_back(section.get());
  }
  Box* last = sections.back();
  last->jointDistance(*sections.front(), 3, 12);

  if (Ball* ball = findNearestBall(*last)) {
    _held = std::static_pointer_cast<Ball>(ball->shared_from_this());
    ball->glueTo(last);
    ball->unglued.addOnce(this, &Rope::ballUnglued);
  } else {
    std::cerr << "frostpop: a rope finds no ball under its end; it holds nothing\n";
  }
  WorldObject::make(world);
}

// The held ball is the first whose box, as the engine keeps it for its queries (the fixture's
// box widened by b2_aabbExtension on every side), covers a strip 6 pixels wide and 3 high just
// below the end's centre. The engine's tree is asked directly, since a query's report names the
// fixture but not the box it matched.
Ball* Rope::findNearestBall(const Body& end) const {
  const b2Vec2 p = end._obj->GetPosition();
  b2AABB region;
  region.lowerBound.Set(p.x - 0.1f, p.y + 0.1f);
  region.upperBound.Set(p.x + 0.1f, p.y + 0.2f);
  struct Finder {
    const b2BroadPhase* tree;
    b2AABB region;
    Ball* found = nullptr;
    bool QueryCallback(int32 proxyId) {
      const b2AABB& box = tree->GetFatAABB(proxyId);
      const bool covers = box.lowerBound.x <= region.lowerBound.x &&
                          box.lowerBound.y <= region.lowerBound.y &&
                          box.upperBound.x >= region.upperBound.x && box.upperBound.y >= region.upperBound.y;
      // The query also reports boxes that merely overlap the strip; returning true goes on to the
      // next one.
      if (!covers) return true;
      auto* proxy = static_cast<b2FixtureProxy*>(tree->GetUserData(proxyId));
      if (auto* ball = dynamic_cast<Ball*>(Body::fromFixture(proxy->fixture))) {
        found = ball;
        return false;
      }
      return true;
    }
  };
  const b2BroadPhase& tree = _world->GetContactManager().m_broadPhase;
  Finder finder{&tree, region};
  tree.Query(&finder, region);
  return finder.found;
}

void Rope::ballUnglued(Ball*) {
  _held.reset();
  auto clip = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(_sprite);
  if (!clip) return;
  // Weak, so the callback of a pending tween does not keep the rope alive.
  const std::weak_ptr<WorldObject> self = weak_from_this();
  auto markRope = [self] {
    // Runs for each section that finishes; marking the rope again changes nothing.
    if (auto rope = std::static_pointer_cast<Rope>(self.lock())) rope->remove();
  };
  for (int i = 0; i < clip->numChildren(); ++i) {
    auto section = std::dynamic_pointer_cast<rt::MovieClip>(clip->getChildAt(i));
    if (!section) continue;
    rt::Anim::tweens().to(section, 0.5, {{"frame", static_cast<double>(section->totalFrames())}},
                          rt::TweenOptions().owner(self).onComplete(markRope));
  }
}

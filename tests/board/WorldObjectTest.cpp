/*
 * Checks how a parent object marks, updates and destroys its children, and how physics bodies take
 * velocity and collision filters and find a closest point. The parent tests read one shared log
 * that the probes append to, so the order of the strings is the evidence. The body tests build
 * real Box2D bodies from layout boxes, and act on them only after make or load has created them.
 */
#include <cmath>

#include "BoardFixture.hpp"
#include "board/Box.hpp"

using namespace fixture;

namespace {
// A child that counts its updates and its destruction.
class Probe : public WorldObject {
 public:
  Probe(std::vector<std::string>& log, std::string name)
      : WorldObject(nullptr), log_(log), name_(std::move(name)) {}
  void update(double) override { log_.push_back("update " + name_); }
  void destroy() override {
    // Without this guard a repeated destroy would log the name again. The log line is also written
    // before the base class runs its own teardown.
    if (isDestroyed()) return;
    log_.push_back("destroy " + name_);
    WorldObject::destroy();
  }

 private:
  // Held by reference, so the vector must outlive the probe; the tests declare it first for that
  // reason.
  std::vector<std::string>& log_;
  std::string name_;
};
}  // namespace

TEST(WorldObject, MarkedChildrenGoInTheNextPassInListOrder) {
  std::vector<std::string> log;
  WorldObject parent(nullptr);
  auto a = std::make_shared<Probe>(log, "a");
  auto b = std::make_shared<Probe>(log, "b");
  auto c = std::make_shared<Probe>(log, "c");
  parent.addChild(a);
  parent.addChild(b);
  parent.addChild(c);
  parent.removeChild(b.get());
  parent.removeChild(b.get());  // twice: destroyed once
  EXPECT_EQ(parent.children().size(), 3u) << "marking removes nothing yet";
  parent.update(0.1);
  EXPECT_EQ(log, (std::vector<std::string>{"update a", "destroy b", "update c"}));
  EXPECT_EQ(parent.children().size(), 2u);
}

TEST(WorldObject, DestroyingTheParentDestroysEveryChildFirst) {
  std::vector<std::string> log;
  auto parent = std::make_shared<WorldObject>(nullptr);
  parent->addChild(std::make_shared<Probe>(log, "a"));
  auto b = std::make_shared<Probe>(log, "b");
  parent->addChild(b);
  // b is marked but no update follows, so the parent's destroy must still reach it, in list order
  // and before the destroyed signal.
  parent->removeChild(b.get());
  parent->destroyed.add([&](WorldObject*) { log.push_back("parent gone"); });
  parent->destroy();
  parent->destroy();
  EXPECT_EQ(log, (std::vector<std::string>{"destroy a", "destroy b", "parent gone"}));
  EXPECT_EQ(parent->destroyed.numListeners(), 0u);
}

TEST(Body, ImpulseSetsTheVelocityOfDynamicBodiesOnly) {
  b2World world(b2Vec2(0, 9.8f));
  auto layout = std::make_shared<rt::MovieClip>();
  auto dynamicBox = std::make_shared<Box>(box(layout, "x", 100, 100, 20, 20), false);
  auto staticBox = std::make_shared<Box>(box(layout, "y", 200, 100, 20, 20), true);
  dynamicBox->make(&world);
  staticBox->make(&world);
  // Gravity is positive, so y grows downward and -pi/2 points up: 40 * (cos, sin) gives (0, -40).
  // No step runs before the check.
  dynamicBox->impulse(-M_PI / 2, 40);
  staticBox->impulse(-M_PI / 2, 40);
  EXPECT_NEAR(dynamicBox->_obj->GetLinearVelocity().x, 0, 1e-5);
  EXPECT_NEAR(dynamicBox->_obj->GetLinearVelocity().y, -40, 1e-5);
  EXPECT_EQ(staticBox->_obj->GetLinearVelocity().LengthSquared(), 0);
  dynamicBox->destroy();
  staticBox->destroy();
}

TEST(Body, FilterBeforeAndAfterMake) {
  b2World world(b2Vec2(0, 9.8f));
  auto layout = std::make_shared<rt::MovieClip>();
  auto a = std::make_shared<Box>(box(layout, "x", 100, 100, 20, 20), false);
  // No fixture exists yet, so the values must be kept until make applies them.
  a->setFilter(8, 9);
  a->make(&world);
  EXPECT_EQ(a->fixture()->GetFilterData().categoryBits, 8);
  EXPECT_EQ(a->fixture()->GetFilterData().maskBits, 9);
  a->setFilter(4, 23);
  EXPECT_EQ(a->fixture()->GetFilterData().categoryBits, 4);
  EXPECT_EQ(a->fixture()->GetFilterData().maskBits, 23);
  a->destroy();
}

TEST(Body, ClosestPointOfAGlueBoxToABall) {
  rt::Anim::reset();
  auto layout = std::make_shared<rt::MovieClip>();
  box(layout, "glue", 200, 100, 40, 20);
  ball(layout, 230, 130, RED);
  auto w = std::make_shared<BallWorld>(layout, 800, 3, 0, 1, nullptr);
  w->load();
  auto* glue = dynamic_cast<Glue*>(w->children()[0].get());
  auto b = w->balls().at(0);
  // The box covers x 180 to 220 and y 90 to 110, and the ball lies beyond both far edges.
  // Multiplying by 30 turns physics units into layout pixels.
  const b2Vec2 p = b->findClosestPoint(*glue);
  EXPECT_NEAR(p.x * 30, 220, 1e-3);  // the box's corner nearest the ball's centre
  EXPECT_NEAR(p.y * 30, 110, 1e-3);
  w->destroy();
}

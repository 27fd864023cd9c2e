#pragma once
// What the bot knows of the cluster: every ball that hangs on the board, its colour, its colour
// group and what it is joined to (other balls, glue points, rope ends). It foretells what a shot
// that comes to rest at a point, touching some balls, would do: join a group, break it and bring
// down what hung from it, pick a star, or wipe out a colour.
#include <box2d/box2d.h>

#include <cstdint>
#include <set>
#include <vector>

class Ball;
class Body;
class BallWorld;

struct ShotOutcome {
  // The shot breaks a group (or wipes out a colour, or picks a star).
  bool breaks = false;
  bool starPicked = false;
  // Coloured balls that leave the cluster: broken, wiped out or fallen (the shot not counted).
  int removed = 0;
  // Of those, the ones that fall because nothing holds them any more.
  int fallen = 0;
  // Balls the launcher is given back for it (bigger groups, balls brought down, stars).
  int reward = 0;
  // Size of the shot's own colour group once it rests (1 when it joins none).
  int groupSize = 1;
  // The shot stays in the cluster at its resting point.
  bool stays = false;
  // Shielded balls (that no shot can fly to while the walls stand) that leave the cluster, that
  // join the shot's group, and that are left with no neighbour a shot can reach.
  int shieldedRemoved = 0;
  bool joinsShielded = false;
  int stranded = 0;
};

class BoardModel {
 public:
  struct Node {
    Ball* ball = nullptr;
    std::uint32_t color = 0;
    b2Vec2 position{0, 0};  // layout pixels
    int group = -1;
    bool glue = false;  // joined to a glue point
    bool rope = false;  // joined to a rope end
    bool star = false;
    bool ripe = false;       // a star glued long enough to be picked
    bool shielded = false;   // no shot flies to it past the walls
    std::vector<int> links;  // joined balls
  };

  // `shielded` names the balls that no shot can fly to past the walls.
  explicit BoardModel(const BallWorld& world, const std::set<const Ball*>* shielded = nullptr);

  const std::vector<Node>& nodes() const { return _nodes; }
  int indexOf(const Body* body) const;
  double radius() const { return _radius; }
  // Coloured balls hanging on the board.
  int colouredBalls() const;
  int countOf(std::uint32_t color) const;

  // What a shot of `color` resting at `rest` (layout pixels) after touching `touched` would do.
  ShotOutcome outcome(std::uint32_t color, b2Vec2 rest, const std::vector<Body*>& touched) const;

 private:
  // Balls that nothing holds once `gone` have left and the shot (when it stays) is joined to
  // `shotLinks`: neither a glue point nor a rope end can be reached from them.
  // Shielded balls that some chain of shielded neighbours joins to a ball a shot can reach.
  std::vector<char> accessible(const std::vector<char>& gone) const;
  std::vector<int> unsupported(const std::vector<char>& gone, const std::vector<int>& shotLinks,
                               bool shotStays) const;

  std::vector<Node> _nodes;
  double _radius = 16;
};

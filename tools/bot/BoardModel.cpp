/*
 * Takes a snapshot of the balls stuck on the board as a graph and answers what a shot would do to
 * it, without touching the physics world. The constructor fills nodes and links once. For each
 * question, outcome marks the balls that leave in `gone`, one flag per node, and unsupported and
 * accessible then walk the links of what remains. Nodes hold raw ball pointers, so a model is good
 * only while those balls exist.
 */
#include "BoardModel.hpp"

#include <algorithm>
#include <map>

#include "board/Ball.hpp"
#include "board/BallType.hpp"
#include "board/BallView.hpp"
#include "board/BallWorld.hpp"
#include "board/Box.hpp"

namespace {
// ANYBALL matches on either side, so the relation is not transitive: two different colours both
// match ANYBALL but not each other.
bool sameColor(std::uint32_t a, std::uint32_t b) {
  return a == b || a == BallType::ANYBALL || b == BallType::ANYBALL;
}
bool coloured(std::uint32_t c) { return !BallType::isSpecial(c); }
}  // namespace

BoardModel::BoardModel(const BallWorld& world, const std::set<const Ball*>* shielded) {
  std::map<const Ball*, int> index;
  std::map<const ColorGroup*, int> groups;
  for (const auto& ball : world.balls()) {
    if (!ball->_obj || ball->isFalling() || !ball->isGlued()) continue;
    Node node;
    node.ball = ball.get();
    node.color = ball->color;
    node.position = b2Vec2(static_cast<float>(ball->x()), static_cast<float>(ball->y()));
    node.star = ball->color == BallType::STAR;
    node.ripe = node.star && !ball->isFresh();
    node.shielded = shielded && shielded->count(ball.get()) > 0;
    const ColorGroup* g = ball->group().get();
    auto [it, added] = groups.emplace(g, static_cast<int>(groups.size()));
    // A ball without a group gets a negative number of its own, -1 for node 0 and -4 for node 3,
    // so two such balls never pass for one group.
    node.group = g ? it->second : -1 - static_cast<int>(_nodes.size());
    if (ball->view()) _radius = ball->view()->radius;
    index[ball.get()] = static_cast<int>(_nodes.size());
    _nodes.push_back(node);
  }
  // Links need a second pass, since a joint can lead to a ball later in the list that had no index
  // during the first.
  for (auto& node : _nodes) {
    for (b2JointEdge* e = node.ball->_obj->GetJointList(); e; e = e->next) {
      Body* other = Body::fromBody(e->other);
      if (auto* ball = dynamic_cast<Ball*>(other)) {
        auto it = index.find(ball);
        if (it != index.end()) node.links.push_back(it->second);
      } else if (dynamic_cast<Glue*>(other)) {
        node.glue = true;
      } else if (dynamic_cast<RopeEnd*>(other)) {
        node.rope = true;
      }
    }
  }
}

int BoardModel::indexOf(const Body* body) const {
  for (std::size_t i = 0; i < _nodes.size(); ++i)
    if (_nodes[i].ball == body) return static_cast<int>(i);
  return -1;
}

int BoardModel::colouredBalls() const {
  return static_cast<int>(
      std::count_if(_nodes.begin(), _nodes.end(), [](const Node& n) { return coloured(n.color); }));
}

int BoardModel::countOf(std::uint32_t color) const {
  return static_cast<int>(
      std::count_if(_nodes.begin(), _nodes.end(), [color](const Node& n) { return n.color == color; }));
}

// Floods outward from the remaining balls on glue or rope; whatever the flood misses is loose.
// Balls in `gone` neither start nor pass on support.
std::vector<int> BoardModel::unsupported(const std::vector<char>& gone, const std::vector<int>& shotLinks,
                                         bool shotStays) const {
  const int n = static_cast<int>(_nodes.size());
  // The shot, when it stays, is node n.
  std::vector<std::vector<int>> links(n + 1);
  for (int i = 0; i < n; ++i) links[i] = _nodes[i].links;
  if (shotStays)
    for (int j : shotLinks) {
      links[n].push_back(j);
      links[j].push_back(n);
    }
  std::vector<char> held(n + 1, 0);
  std::vector<int> stack;
  for (int i = 0; i < n; ++i)
    if (!gone[i] && (_nodes[i].glue || _nodes[i].rope)) {
      held[i] = 1;
      stack.push_back(i);
    }
  while (!stack.empty()) {
    const int i = stack.back();
    stack.pop_back();
    for (int j : links[i]) {
      // `gone` has no entry for the shot, node n, so `j < n` must be tested before the lookup.
      if (held[j] || (j < n && gone[j]) || (j == n && !shotStays)) continue;
      held[j] = 1;
      stack.push_back(j);
    }
  }
  std::vector<int> loose;
  for (int i = 0; i < n; ++i)
    if (!gone[i] && !held[i]) loose.push_back(i);
  return loose;
}

// Starts from shielded balls linked to a remaining unshielded one and spreads through shielded
// balls alone. Unshielded balls keep 0 in the result, so callers must test `shielded` first.
std::vector<char> BoardModel::accessible(const std::vector<char>& gone) const {
  const int n = static_cast<int>(_nodes.size());
  std::vector<char> open(n, 0);
  std::vector<int> stack;
  for (int i = 0; i < n; ++i) {
    if (gone[i] || !_nodes[i].shielded) continue;
    for (int j : _nodes[i].links)
      if (!gone[j] && !_nodes[j].shielded) {
        open[i] = 1;
        stack.push_back(i);
        break;
      }
  }
  while (!stack.empty()) {
    const int i = stack.back();
    stack.pop_back();
    for (int j : _nodes[i].links)
      if (!gone[j] && _nodes[j].shielded && !open[j]) {
        open[j] = 1;
        stack.push_back(j);
      }
  }
  return open;
}

ShotOutcome BoardModel::outcome(std::uint32_t color, b2Vec2 rest, const std::vector<Body*>& touched) const {
  ShotOutcome out;
  const int n = static_cast<int>(_nodes.size());
  std::vector<int> hit;
  for (Body* body : touched) {
    const int i = indexOf(body);
    if (i >= 0 && std::find(hit.begin(), hit.end(), i) == hit.end()) hit.push_back(i);
  }
  std::vector<int> near = hit;
  const double reach = Ball::GLUE_NEAR_RADII * _radius;
  for (int i = 0; i < n; ++i) {
    const b2Vec2 d = _nodes[i].position - rest;
    if (d.Length() < reach && std::find(near.begin(), near.end(), i) == near.end()) near.push_back(i);
  }

  std::vector<char> gone(n, 0);
  // Expects `gone` to hold the balls taken directly, then works out which others fall. It returns
  // every loose ball, while `out.fallen` counts only coloured ones.
  auto finish = [&](int groupReward) {
    const std::vector<int> loose = unsupported(gone, {}, false);
    for (int i = 0; i < n; ++i)
      if (gone[i] && coloured(_nodes[i].color)) ++out.removed;
    for (int i : loose)
      if (coloured(_nodes[i].color)) {
        ++out.removed;
        ++out.fallen;
      }
    out.reward = groupReward;
    std::vector<char> left = gone;
    for (int i : loose) left[i] = 1;
    // Stranding is judged as a change, so a shielded ball that was already cut off before the shot
    // is not counted.
    const std::vector<char> before = accessible(std::vector<char>(n, 0));
    const std::vector<char> after = accessible(left);
    for (int i = 0; i < n; ++i) {
      if (!_nodes[i].shielded || !coloured(_nodes[i].color)) continue;
      if (left[i])
        ++out.shieldedRemoved;
      else if (before[i] && !after[i])
        ++out.stranded;
    }
    return static_cast<int>(loose.size());
  };

  if (color == BallType::REMOVECOLOR) {
    // The first touched ball with a colour above 4 decides which colour goes. Without one, `out`
    // keeps its defaults and neither breaks nor stays.
    for (int i : hit) {
      if (_nodes[i].color <= 4) continue;
      const std::uint32_t wiped = _nodes[i].color;
      for (int j = 0; j < n; ++j) gone[j] = _nodes[j].color == wiped;
      out.breaks = true;
      finish(0);
      return out;
    }
    return out;
  }

  if (color != BallType::STAR) {
    for (int i : hit) {
      if (!_nodes[i].ripe) continue;
      gone[i] = 1;
      out.breaks = true;
      out.starPicked = true;
      finish(2);
      out.reward = 2;
      return out;
    }
  }

  std::vector<int> groups;
  // An ANYBALL shot can merge groups of different colours: beside groups of 2 and 3 balls the size
  // becomes 1 + 2 + 3 = 6.
  for (int i : near)
    if (sameColor(color, _nodes[i].color) && !_nodes[i].star) groups.push_back(_nodes[i].group);
  int size = 1;
  for (int i = 0; i < n; ++i)
    if (std::find(groups.begin(), groups.end(), _nodes[i].group) != groups.end()) {
      gone[i] = 1;
      ++size;
    }
  out.groupSize = size;
  if (size >= static_cast<int>(Ball::ballsMatch)) {
    out.breaks = true;
    const int loose = finish(0);
    // Set after finish, which overwrites the reward with its argument. Halving drops the
    // remainder: 2 balls beyond the match size and 5 loose ones give 2 + 2 = 4.
    out.reward = std::max(0, size - static_cast<int>(Ball::ballsMatch)) + loose / 2;
    return out;
  }
  out.stays = true;
  // Nothing broke, so here `gone` only marks the members of the groups the shot joined.
  for (int i = 0; i < n; ++i)
    if (gone[i] && _nodes[i].shielded) out.joinsShielded = true;
  return out;
}

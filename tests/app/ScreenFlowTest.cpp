// The transition table: which screen follows which, with what level, faded or at once.
#include <gtest/gtest.h>

#include <vector>

#include "app/ScreenFlow.hpp"

namespace {

using K = ScreenKind;

// Builds a result in one expression for the table. Without a level the field keeps its default,
// which is how the rows without a chosen level differ from those with "l7".
StateResult res(bool back, bool restart, bool next, const char* level = nullptr) {
  StateResult r;
  r.back = back;
  r.restart = restart;
  r.next = next;
  if (level) r.level = level;
  return r;
}

TEST(ScreenFlow, TransitionTable) {
  // Ten normal levels; l4 being played, l5 next.
  FlowFacts playing{std::string("l4"), "l5", 10, false};
  // No level follows the tenth, so the next level is l10 itself.
  FlowFacts wonLast{std::string("l10"), "l10", 10, true};
  FlowFacts lostLast{std::string("l10"), "l10", 10, false};
  // A bonus level is won with normal levels still ahead, so winning alone must not lead to the end
  // screen.
  FlowFacts wonBonus{std::string("b1"), "l5", 10, true};
  // Here l10 is the next level but not the one played, which must still lead to its pre-level
  // screen.
  FlowFacts wonNinth{std::string("l9"), "l10", 10, true};
  struct Case {
    const char* what;
    K old;
    StateResult result;
    FlowFacts facts;
    K next;
    const char* level;
    bool fade;
  };
  // Rows come in pairs that differ in one thing. Restart on l10 gives the end screen when it was
  // won and l10 again when it was lost; next and restart together give l5, as next alone does.
  const std::vector<Case> cases = {
      {"first frame", K::None, res(false, false, false), playing, K::Menu, "", false},
      {"menu start", K::Menu, res(false, false, false), playing, K::Map, "", false},
      {"map back", K::Map, res(true, false, false), playing, K::Menu, "", false},
      {"map back beats a level", K::Map, res(true, false, false, "l7"), playing, K::Menu, "", false},
      {"map level", K::Map, res(false, false, false, "l7"), playing, K::Loading, "l7", false},
      {"pre-level to play", K::Loading, res(false, false, false, "l7"), playing, K::Game, "l7", true},
      {"play back", K::Game, res(true, false, false), playing, K::Map, "", true},
      {"play restart", K::Game, res(false, true, false), playing, K::Loading, "l4", true},
      {"play next", K::Game, res(false, false, true), playing, K::Loading, "l5", true},
      {"next beats restart", K::Game, res(false, true, true), playing, K::Loading, "l5", true},
      {"last won, next", K::Game, res(false, false, true), wonLast, K::End, "", true},
      {"last won, restart", K::Game, res(false, true, false), wonLast, K::End, "", true},
      {"last won, back", K::Game, res(true, false, false), wonLast, K::End, "", true},
      {"last lost, restart", K::Game, res(false, true, false), lostLast, K::Loading, "l10", true},
      {"bonus won, back", K::Game, res(true, false, false), wonBonus, K::Map, "", true},
      {"ninth won, next", K::Game, res(false, false, true), wonNinth, K::Loading, "l10", true},
      {"no choice replays", K::Game, res(false, false, false), playing, K::Loading, "l4", true},
      {"end screen", K::End, res(false, false, false), playing, K::Menu, "", false},
      {"intro", K::Intro, res(false, false, false), playing, K::Menu, "", false},
  };
  // The checks do not stop at a failure, so one run shows every row that is off.
  for (const auto& c : cases) {
    const FlowStep step = ScreenFlow::next(c.old, c.result, c.facts);
    // The message adds the name of the screen returned, since an enum class value does not print
    // as one.
    EXPECT_EQ(step.next, c.next) << c.what << ": " << ScreenFlow::name(step.next);
    EXPECT_EQ(step.level, c.level) << c.what;
    EXPECT_EQ(step.fade, c.fade) << c.what;
  }
}

}  // namespace

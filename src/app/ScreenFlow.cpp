/*
 * Works only from its arguments and keeps no state. One switch picks the next screen and its
 * level, then fades judges the pair just chosen, so the fade flag follows from the transition. The
 * progress facts matter only when play ends.
 */
#include "app/ScreenFlow.hpp"

FlowStep ScreenFlow::next(ScreenKind old, const StateResult& result, const FlowFacts& facts) {
  FlowStep step;
  switch (old) {
    case ScreenKind::Menu:
      step.next = ScreenKind::Map;
      break;
    case ScreenKind::Map:
      if (result.back) {
        step.next = ScreenKind::Menu;
      } else {
        step.next = ScreenKind::Loading;
        step.level = result.level.value_or("");
      }
      break;
    case ScreenKind::Loading:
      step.next = ScreenKind::Game;
      step.level = result.level.value_or("");
      break;
    case ScreenKind::Game: {
      // With 30 levels the last one is "l30". Winning it leads to End even when the result asks to
      // go back, since this test comes first. An unset levelCurrent equals no string.
      const std::string last = "l" + std::to_string(facts.totalLevels);
      if (facts.levelCurrent == last && facts.wonLevel) {
        step.next = ScreenKind::End;
      } else if (result.back) {
        step.next = ScreenKind::Map;
      } else {
        step.next = ScreenKind::Loading;
        // A result with no choice at all replays the level rather than start a nameless one.
        step.level = facts.levelCurrent.value_or("");
        // Overrides the replay set above, so a result with next moves on to levelNext.
        if (result.next) step.level = facts.levelNext;
      }
      break;
    }
    case ScreenKind::None:
    case ScreenKind::End:
    case ScreenKind::Intro:
      step.next = ScreenKind::Menu;
      break;
  }
  step.fade = fades(old, step.next);
  return step;
}

bool ScreenFlow::fades(ScreenKind old, ScreenKind next) {
  // Loading to Game fades and Map to Loading does not; from None there is no screen to fade out.
  return old != ScreenKind::None && old != next && (old == ScreenKind::Game || next == ScreenKind::Game);
}

const char* ScreenFlow::name(ScreenKind kind) {
  switch (kind) {
    case ScreenKind::None:
      return "none";
    case ScreenKind::Menu:
      return "menu";
    case ScreenKind::Map:
      return "map";
    case ScreenKind::Loading:
      return "loading";
    case ScreenKind::Game:
      return "game";
    case ScreenKind::End:
      return "end";
    case ScreenKind::Intro:
      return "intro";
  }
  return "?";
}

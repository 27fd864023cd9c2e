/*
 * Checks when a state machine calls Enter, Update and Exit, using states that append each call to
 * a shared log. Changing the state only stores the new one; its Enter waits for EnterState or the
 * next Update, whichever comes first. The log string thus shows both the order and the number of
 * calls.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/StateMachine.hpp"

namespace {

struct Recorder : State {
  std::string* log;
  std::string tag;
  Recorder(std::string* l, std::string t) : log(l), tag(std::move(t)) {}
  void Enter() override { *log += tag + ".Enter "; }
  std::optional<StateResult> Update(double) override {
    *log += tag + ".Update ";
    return std::nullopt;
  }
  void Exit() override {
    *log += tag + ".Exit ";
    State::Exit();
  }
};

TEST(StateMachine, WithoutStateAnswersAnEmptyResult) {
  StateMachine fsm;
  // With no state the machine still returns a result object, with none of its fields set, so the
  // caller can read it without a null case.
  auto result = fsm.Update(0.1);
  ASSERT_TRUE(result.has_value());
  EXPECT_FALSE(result->back || result->restart || result->next || result->level);
}

TEST(StateMachine, ChangeWithoutCurrentStateCallsNoExitAndEntersLazily) {
  std::string log;
  StateMachine fsm;
  auto a = std::make_shared<Recorder>(&log, "a");
  fsm.ChangeState(a);
  EXPECT_EQ(log, "");
  EXPECT_EQ(fsm.getState(), a);
  fsm.Update(0.1);
  fsm.Update(0.1);
  EXPECT_EQ(log, "a.Enter a.Update a.Update ");
}

TEST(StateMachine, EnterStateTwiceOrBeforeUpdateEntersOnce) {
  std::string log;
  StateMachine fsm;
  fsm.ChangeState(std::make_shared<Recorder>(&log, "a"));
  fsm.EnterState();
  fsm.EnterState();
  fsm.Update(0);
  EXPECT_EQ(log, "a.Enter a.Update ");
}

TEST(StateMachine, ChangeExitsTheOldStateOnly) {
  std::string log;
  StateMachine fsm;
  fsm.ChangeState(std::make_shared<Recorder>(&log, "a"));
  fsm.Update(0);
  fsm.ChangeState(std::make_shared<Recorder>(&log, "b"));
  // There is no "b.Enter" because no Update follows the change.
  EXPECT_EQ(log, "a.Enter a.Update a.Exit ");
}

}  // namespace

/*
 * Pins down the order in which StateMachine picks transitions and calls its states. Recording
 * states write their calls to a shared log, and conditions built by Flag count how often they are
 * asked, so a test can check both what happened and what was left untried. A Tick first tries the
 * any-transitions, then those filed for the current state's class, takes at most one, and then
 * ticks the state that is current. Within each group the order of registration decides.
 */
#include "battle/state_machine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Three state classes: transitions are keyed by the class of the state they leave.
struct StateRecorder : IState {
  // The log is kept by reference, so states given the same one write into a single sequence, and
  // it has to outlive them.
  StateRecorder(std::string n, Log& l) : name(std::move(n)), log(l) {}
  void Tick() override { log.push_back("tick " + name); }
  void OnEnter() override { log.push_back("enter " + name); }
  void OnExit() override { log.push_back("exit " + name); }
  std::string name;
  Log& log;
};
// Adds nothing but a class of its own; plain StateRecorder objects would all share one list of
// transitions.
struct Resting : StateRecorder {
  using StateRecorder::StateRecorder;
};
struct Chase : StateRecorder {
  using StateRecorder::StateRecorder;
};
struct Dead : StateRecorder {
  using StateRecorder::StateRecorder;
};

class StateMachineTest : public ::testing::Test {
 protected:
  // A condition that counts how often it is asked.
  std::function<bool()> Flag(bool& value, int& asked) {
    // Both variables are captured by reference: a test can flip the value after registering, and
    // they must live as long as the machine may tick.
    return [&value, &asked] {
      ++asked;
      return value;
    };
  }
  Log log;
  Resting idle{"idle", log};
  Chase chase{"chase", log};
  Dead dead{"dead", log};
  StateMachine machine;
};

TEST_F(StateMachineTest, BeforeAnyStateOnlyAnyTransitionsCanFire) {
  bool seen = false, dying = false;
  int seenAsked = 0, dyingAsked = 0;
  machine.AddTransition(&idle, &chase, Flag(seen, seenAsked));
  machine.AddAnyTransition(&dead, Flag(dying, dyingAsked));
  seen = true;
  // The transition out of idle is true by now, yet without a current state there is no class to
  // look it up by, so it is not even asked.
  machine.Tick();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(seenAsked, 0);
  EXPECT_EQ(machine.currentState(), nullptr);

  dying = true;
  machine.Tick();
  EXPECT_EQ(log, (Log{"enter dead", "tick dead"}));
}

TEST_F(StateMachineTest, EnteredStateTicksInTheSameTick) {
  bool seen = false;
  int asked = 0;
  machine.AddTransition(&idle, &chase, Flag(seen, asked));
  machine.SetState(&idle);
  machine.Tick();
  seen = true;
  machine.Tick();
  // The second Tick leaves idle before idle gets its turn, so the log holds one tick of each
  // state.
  EXPECT_EQ(log, (Log{"enter idle", "tick idle", "exit idle", "enter chase", "tick chase"}));
}

TEST_F(StateMachineTest, SetStateWithTheCurrentStateDoesNothing) {
  machine.SetState(&idle);
  machine.SetState(&idle);
  EXPECT_EQ(log, (Log{"enter idle"}));
}

TEST_F(StateMachineTest, AnyTransitionToTheCurrentStateHoldsItWithoutExitOrEntry) {
  bool over = false, seen = true;
  int overAsked = 0, seenAsked = 0;
  machine.AddTransition(&idle, &chase, Flag(seen, seenAsked));
  machine.AddAnyTransition(&idle, Flag(over, overAsked));
  machine.SetState(&idle);
  over = true;
  // The any-transition matches in all three ticks. Its target is already current, so nothing is
  // left or entered, but the match still ends the search.
  for (int frame = 0; frame < 3; ++frame) machine.Tick();
  EXPECT_EQ(log, (Log{"enter idle", "tick idle", "tick idle", "tick idle"}));
  EXPECT_EQ(overAsked, 3);
  EXPECT_EQ(seenAsked, 0);  // the current state's own transitions are not tried that frame

  over = false;
  machine.Tick();
  EXPECT_EQ(machine.currentState(), &chase);
}

TEST_F(StateMachineTest, FirstRegisteredOfTwoTrueAnyTransitionsWins) {
  // A dead unit's IsDead is registered before BattleOver, so it stays dead after the battle.
  bool isDead = true, battleOver = true;
  int deadAsked = 0, overAsked = 0;
  machine.AddAnyTransition(&dead, Flag(isDead, deadAsked));
  machine.AddAnyTransition(&idle, Flag(battleOver, overAsked));
  machine.SetState(&chase);
  machine.Tick();
  // By now dead is current. Its condition must still end the search, or the second transition
  // would carry the dead unit off to idle.
  machine.Tick();
  EXPECT_EQ(machine.currentState(), &dead);
  EXPECT_EQ(overAsked, 0);  // later conditions are not evaluated once one holds
  EXPECT_EQ(log, (Log{"enter chase", "exit chase", "enter dead", "tick dead", "tick dead"}));
}

TEST_F(StateMachineTest, AnyTransitionTakesPrecedenceOverTheCurrentStatesOwn) {
  bool seen = true, dying = true;
  int seenAsked = 0, dyingAsked = 0;
  machine.AddTransition(&idle, &chase, Flag(seen, seenAsked));
  machine.AddAnyTransition(&dead, Flag(dying, dyingAsked));
  machine.SetState(&idle);
  machine.Tick();
  EXPECT_EQ(machine.currentState(), &dead);
  EXPECT_EQ(seenAsked, 0);
}

TEST_F(StateMachineTest, StateWithoutTransitionsOfItsClassIsLeftOnlyByAnAnyTransition) {
  bool always = true, revive = false;
  int alwaysAsked = 0, reviveAsked = 0;
  machine.AddTransition(&idle, &chase, Flag(always, alwaysAsked));
  machine.AddAnyTransition(&idle, Flag(revive, reviveAsked));
  // Nothing is registered for the class of dead, so the true condition filed under idle does not
  // apply and three ticks pass without a change.
  machine.SetState(&dead);
  for (int frame = 0; frame < 3; ++frame) machine.Tick();
  EXPECT_EQ(machine.currentState(), &dead);
  EXPECT_EQ(alwaysAsked, 0);

  revive = true;
  machine.Tick();
  EXPECT_EQ(machine.currentState(), &idle);
}

TEST_F(StateMachineTest, AtMostOneTransitionPerTick) {
  bool yes = true;
  int asked = 0;
  machine.AddTransition(&idle, &chase, Flag(yes, asked));
  machine.AddTransition(&chase, &dead, Flag(yes, asked));
  machine.SetState(&idle);
  // The condition for leaving chase is true as well, but it has to wait for the next tick;
  // chaining would end in dead at once.
  machine.Tick();
  EXPECT_EQ(machine.currentState(), &chase);
  machine.Tick();
  EXPECT_EQ(machine.currentState(), &dead);
}

TEST_F(StateMachineTest, FirstTrueOwnTransitionWinsInRegistrationOrder) {
  bool no = false, yes = true;
  int noAsked = 0, firstAsked = 0, secondAsked = 0;
  machine.AddTransition(&idle, &dead, Flag(no, noAsked));
  machine.AddTransition(&idle, &chase, Flag(yes, firstAsked));
  // The targets alternate so that the state reached tells which entry won: the false one is asked
  // and passed over, and this one is not reached.
  machine.AddTransition(&idle, &dead, Flag(yes, secondAsked));
  machine.SetState(&idle);
  machine.Tick();
  EXPECT_EQ(machine.currentState(), &chase);
  EXPECT_EQ(noAsked, 1);
  EXPECT_EQ(secondAsked, 0);
}

TEST_F(StateMachineTest, StatesOfOneClassShareOneTransitionList) {
  Resting otherIdle{"other idle", log};
  bool seen = true;
  int asked = 0;
  machine.AddTransition(&idle, &chase, Flag(seen, asked));
  // This object was not named in any registration; it leaves through the list filed under the
  // class it shares with idle.
  machine.SetState(&otherIdle);
  machine.Tick();
  EXPECT_EQ(machine.currentState(), &chase);
}

TEST_F(StateMachineTest, CurrentListIsTheRegistrysOwnNotACopy) {
  bool seen = true;
  int asked = 0, unused = 0;
  bool never = false;
  // Creates the list for this class before idle is entered, so the machine refers to the real list
  // and sees what is added to it later.
  machine.AddTransition(&idle, &dead, Flag(never, unused));
  machine.SetState(&idle);
  machine.AddTransition(&idle, &chase, Flag(seen, asked));  // registered after entering
  machine.Tick();
  EXPECT_EQ(machine.currentState(), &chase);
}

TEST(StateMachineShared, ClassFirstRegisteredAfterItsStateWasEnteredWaitsForTheNextEntry) {
  Log log;
  Dead dead{"dead", log};
  Resting idle{"idle", log};
  StateMachine machine;
  machine.SetState(&dead);
  // The state was entered with the shared empty list; the new list counts from its next entry.
  machine.AddTransition(&dead, &idle, [] { return true; });
  machine.Tick();
  EXPECT_EQ(machine.currentState(), &dead);
  // Had the registration gone into the list the state was entered with, other classes without
  // transitions would have gained it too.
  EXPECT_TRUE(StateMachine::EmptyTransitions.empty());
}

}  // namespace

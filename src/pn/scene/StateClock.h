// The frame step of a component's state machine: how many frames (`stateCounter`) and seconds
// (`stateTimer`) it has spent in its `state`, both restarted when the state asked for
// (`nextState`) takes over. Each component keeps the fields as its own; this is the step they
// share, run once at the top of its Update.
#pragma once

namespace PN::Scene {

class StateClock {
 public:
  // Counts one frame of `dt` seconds in the current state, then, if `nextState` differs, moves to
  // it with both counts back at zero. Returns whether the state changed this frame, so the
  // caller can run its entry step.
  template <class State>
  static bool Step(State& state, const State& nextState, int& stateCounter, float& stateTimer,
                   float dt) {
    stateTimer += dt;
    if (!Step(state, nextState, stateCounter)) return false;
    stateTimer = 0;
    return true;
  }

  // The same for a machine that counts frames only.
  template <class State>
  static bool Step(State& state, const State& nextState, int& stateCounter) {
    ++stateCounter;
    if (nextState == state) return false;
    state = nextState;
    stateCounter = 0;
    return true;
  }
};

}  // namespace PN::Scene

/*
 * Takes a component through waking, enabling and disabling, and runs its coroutines. wake_ calls
 * Awake once and then OnEnable if the component is active; SetEnabled later pairs OnEnable with
 * OnDisable through onEnableCalled_. Coroutines run their first part at once and are kept only if
 * unfinished, to be resumed by resumeRoutines_. Callbacks may change the component while it runs,
 * so flags are set before each call and state is tested again after it.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Scene.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

bool Component::isPendingDestroy_() const {
  return pendingDestroy_ || (gameObject_ && gameObject_->isPendingDestroy());
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !isPendingDestroy_();
}

void Component::wake_() {
  if (isPendingDestroy_()) return;
  if (!awoken_) {
    awoken_ = true;
    gameObject_->scene()->addPendingStart_(this);
    Awake();
  }
  // Tested afresh, because Awake may have disabled the component, switched its object off or
  // marked it for destruction.
  if (enabled_ && gameObject_->activeInHierarchy() && !onEnableCalled_ && !isPendingDestroy_()) {
    onEnableCalled_ = true;
    OnEnable();
  }
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (gameObject_) gameObject_->scene()->touch_();
  // Before waking, only the flag changes; wake_ reads it later and calls OnEnable itself.
  if (!awoken_ || isPendingDestroy_()) return;
  if (enabled && gameObject_->activeInHierarchy() && !onEnableCalled_) {
    onEnableCalled_ = true;
    OnEnable();
  } else if (!enabled && onEnableCalled_) {
    onEnableCalled_ = false;
    OnDisable();
  }
}

void Component::StartCoroutine(Routine routine) {
  if (!gameObject_ || !gameObject_->activeInHierarchy() || isPendingDestroy_()) return;
  const unsigned generation = routineGeneration_;
  routine.Begin();
  // Its first part may have stopped this component's routines or switched the object off.
  if (!routine.Done() && generation == routineGeneration_) {
    routines_.push_back(std::move(routine));
    gameObject_->scene()->addRoutineOwner_(this);
  }
}

void Component::StopAllCoroutines() {
  routines_.clear();
  // Tells a StartCoroutine or resumeRoutines_ still on the call stack that its routine must not be
  // put back.
  ++routineGeneration_;
}

namespace {
// Both parameters are taken by value, so the coroutine keeps its own copies across the wait.
Routine invokeAfter(float delay_seconds, std::function<void()> action) {
  co_await Seconds{delay_seconds};
  action();
}
}  // namespace

void Component::Invoke(float delay_seconds, std::function<void()> action) {
  StartCoroutine(invokeAfter(delay_seconds, std::move(action)));
}

Due Component::RoutinesDue() const {
  Due due = Due::Never();
  for (const Routine& r : routines_) {
    due = due.Earliest(r.NextDue());
    if (due.IsNow()) break;
  }
  return due;
}

void Component::resumeRoutines_(bool end_of_frame) {
  // Routines may start new ones while running: step by index, then sweep.
  const size_t count = routines_.size();
  const unsigned generation = routineGeneration_;
  for (size_t i = 0; i < count; ++i) {
    // Moved out before stepping, because the routine may start or stop others and so reallocate or
    // clear the list it came from.
    Routine r = std::move(routines_[i]);
    r.Step(end_of_frame);
    if (generation != routineGeneration_) return;  // stopped while running: r is dropped
    routines_[i] = std::move(r);
  }
  // Erased only after the loop, so the indices hold while it runs; routines added meanwhile lie
  // past count and wait for the next call.
  std::erase_if(routines_, [](const Routine& r) { return r.Done(); });
}

}  // namespace engine

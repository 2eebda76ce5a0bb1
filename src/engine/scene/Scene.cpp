/*
 * Owns the scene's objects and drives their components through the phases of a frame. Registration
 * gives each component a rising order number and enters it in the lists its class needs; the
 * phases walk those lists, which hold plain pointers. Hooks may create, wake or destroy things in
 * mid-walk, so walks go by index, and lists that take insertions in the middle raise a moved flag.
 * Destroy only marks and queues; DestroyPhase runs the hooks, clears the lists and then frees the
 * memory, in that order.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/ui/LayoutController.h"

namespace engine {

Scene::Scene() {
  touch_();
  // The first scene made becomes the current one; a later one does not displace it.
  if (!current_) current_ = this;
}

Scene::~Scene() {
  // Tear down like a scene unload: every root destroyed with its hooks.
  std::vector<Transform*> roots = roots_;
  for (Transform* root : roots) Destroy(root->gameObject());
  // Runs while this is still the current scene, so hooks that call the free functions below still
  // reach it.
  DestroyPhase();
  objects_.clear();
  if (current_ == this) current_ = nullptr;
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>(this, std::move(name)));
  GameObject* object = objects_.back().get();
  if (parent) {
    object->destroyed_ =
        parent->gameObject()->destroyed_;  // made under a freed tree: freed with it
    object->transform_.parent_ = parent;
    parent->children_.push_back(&object->transform_);
    // Under an inactive parent the object starts inactive, so components added to it are not woken
    // until it is activated.
    object->activeInHierarchy_ = parent->gameObject()->activeInHierarchy();
  } else {
    roots_.push_back(&object->transform_);
  }
  touch_();
  return object;
}

void Scene::registerComponent_(Component* component) {
  // Orders start at 1, which lets the walks below use 0 for "before the first".
  component->order_ = ++nextOrder_;
  components_.push_back(component);
  if (component->As<ILayoutController>()) layoutControllers_.push_back(component);
  if (component->type_->Has(ComponentType::kUpdate)) updaters_.push_back(component);
  if (component->type_->Has(ComponentType::kOnGUI)) guiComponents_.push_back(component);
  // Indexes already built are extended here, so they stay complete without being rebuilt.
  for (TypeIndex* index : liveTypeIndexes_)
    if (index->matches(component)) index->components.push_back(component);
  touch_();
}

// Scans all components once for a class; registerComponent_ and forgetComponents_ then keep the
// result current. Call it once per key: a second call would free the index that liveTypeIndexes_
// still points to.
const std::vector<Component*>& Scene::buildTypeIndex_(std::size_t key,
                                                      bool (*matches)(Component*)) const {
  // Keys can arrive out of order: key 5 on a table of 3 grows it to 6 and leaves slots 3 and 4
  // empty, which is why the live indexes have a list of their own.
  if (key >= typeIndexes_.size()) typeIndexes_.resize(key + 1);
  auto index = std::make_unique<TypeIndex>();
  index->matches = matches;
  for (Component* c : components_)
    if (matches(c)) index->components.push_back(c);
  liveTypeIndexes_.push_back(index.get());
  typeIndexes_[key] = std::move(index);
  return typeIndexes_[key]->components;
}

namespace {
// Puts c into a list kept in creation order; usually it is the newest.
void insertByOrder(std::vector<Component*>& list, Component* c,
                   std::uint64_t (*order)(const Component*)) {
  // With orders 2, 5, 9 in the list, a component of order 6 goes in before the 9.
  auto at = list.end();
  if (!list.empty() && order(list.back()) > order(c))
    at = std::upper_bound(
        list.begin(), list.end(), c,
        [order](const Component* a, const Component* b) { return order(a) < order(b); });
  list.insert(at, c);
}
}  // namespace

// Queues a component for startPending_. Classes with only Update or OnGUI are queued too, because
// those phases skip a component until started_ is set.
void Scene::addPendingStart_(Component* c) {
  if (c->inStartList_ || c->started_) return;
  constexpr unsigned kStarting =
      ComponentType::kStart | ComponentType::kUpdate | ComponentType::kOnGUI;
  if ((c->type_->hooks() & kStarting) == 0) return;  // nothing waits for its Start
  c->inStartList_ = true;
  insertByOrder(pendingStart_, c, [](const Component* x) { return x->order_; });
  pendingStartMoved_ = true;
}

void Scene::addRoutineOwner_(Component* c) {
  if (c->inRoutineList_) return;
  c->inRoutineList_ = true;
  insertByOrder(routineOwners_, c, [](const Component* x) { return x->order_; });
  routineOwnersMoved_ = true;
}

// Must run before the components are freed, as the lists hold plain pointers and the test may read
// the component. It raises no moved flag, so it must not run inside a walk of these lists.
void Scene::forgetComponents_(const std::function<bool(Component*)>& gone) {
  std::erase_if(components_, gone);
  std::erase_if(layoutControllers_, gone);
  std::erase_if(updaters_, gone);
  std::erase_if(guiComponents_, gone);
  std::erase_if(pendingStart_, gone);
  std::erase_if(routineOwners_, gone);
  for (TypeIndex* index : liveTypeIndexes_) std::erase_if(index->components, gone);
}

// Brings roots_ in line with a parent link that has already changed; a new root goes to the end.
void Scene::rootsChanged_(GameObject* object) {
  Transform* t = &object->transform_;
  auto it = std::find(roots_.begin(), roots_.end(), t);
  if (t->parent_ && it != roots_.end()) roots_.erase(it);
  if (!t->parent_ && it == roots_.end()) roots_.push_back(t);
}

void Scene::endBuild_() {
  // Only the end of the outermost build scope wakes anything.
  if (--buildDepth_ > 0) return;
  // Run the held-back Awake/OnEnable over each new tree, parent first.
  std::vector<GameObject*> pending;
  // Emptied first, so that a hook which builds another tree fills a fresh list.
  pending.swap(pendingAwake_);
  std::vector<Ref<GameObject>> tops;
  for (GameObject* o : pending) {
    GameObject* top = o;
    // Climbs to the highest queued ancestor, passing over those not queued: with A over B over C
    // and only A and C queued, C yields A. An object queued once per component thus still gives
    // one top.
    for (Transform* p = o->transform_.parent_; p; p = p->parent_) {
      if (std::find(pending.begin(), pending.end(), p->gameObject()) != pending.end())
        top = p->gameObject();
    }
    if (std::find(tops.begin(), tops.end(), top) == tops.end()) tops.emplace_back(top);
  }
  for (auto& top : tops)
    if (top) awakenTree_(top.Get());
}

void Scene::awakenTree_(GameObject* object) {
  // An inactive object is left alone here; refreshActive_ wakes it when it is first activated.
  if (!object->activeInHierarchy_ || object->isPendingDestroy()) return;
  for (size_t i = 0; i < object->components_.size(); ++i) object->components_[i]->wake_();
  std::vector<Ref<GameObject>> kids;
  // Gathered after the object's own hooks, so children made in its Awake are included.
  for (Transform* child : object->transform_.children_) kids.emplace_back(child->gameObject());
  for (auto& kid : kids)
    if (kid) awakenTree_(kid.Get());
}

namespace {
// Lists parents before their children, so reading the list backwards gives children first: A with
// children B and C, and D under B, gives A, B, D, C.
void markSubtree(GameObject* object, std::vector<GameObject*>& out) {
  out.push_back(object);
  for (Transform* child : object->transform()->children()) markSubtree(child->gameObject(), out);
}
}  // namespace

// Only the object is marked: its subtree counts as being destroyed through it
// (isPendingDestroy), so children moved in or out before the frame ends follow.
void Scene::Destroy(GameObject* object) {
  if (!object || object->pendingDestroy_ || object->destroyed_) return;
  object->pendingDestroy_ = true;
  // Queued as a Ref, which reads as empty if the target has been freed before its turn.
  destroyObjects_.emplace_back(object);
  touch_();
}

void Scene::Destroy(Component* component) {
  if (!component || component->pendingDestroy_) return;
  component->pendingDestroy_ = true;
  destroyComponents_.emplace_back(component);
  touch_();
}

// Returns the first match in creation order, skipping inactive objects and those being destroyed.
GameObject* Scene::Find(std::string_view name) const {
  for (const auto& o : objects_)
    if (o->activeInHierarchy_ && o->name_ == name && !o->isPendingDestroy()) return o.get();
  return nullptr;
}

void Scene::UpdatePhase() {
  // Start for every component that has not started, then Update; components
  // created during Update wait for the next frame.
  startPending_();
  const size_t count = updaters_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = updaters_[i];
    // A component that wakes during this loop has not had its Start, so its first Update waits for
    // the next frame.
    if (c->started_ && c->isActiveAndEnabled()) c->Update();
  }
}

// In creation order; a component that wakes during this walk is started in it
// when it comes later in creation order than the one being started, as a walk
// over all components would.
void Scene::startPending_() {
  std::uint64_t last = 0;
  size_t i = 0;
  pendingStartMoved_ = false;
  for (;;) {
    if (pendingStartMoved_) {
      pendingStartMoved_ = false;
      // Finds the place again after an insertion. If order 5 wakes while 3 is being started, the
      // walk goes on at 5; if 2 wakes, it stays queued for the next frame.
      i = static_cast<size_t>(std::upper_bound(pendingStart_.begin(), pendingStart_.end(), last,
                                               [](std::uint64_t order, const Component* c) {
                                                 return order < c->order_;
                                               }) -
                              pendingStart_.begin());
    }
    if (i >= pendingStart_.size()) break;
    Component* c = pendingStart_[i++];
    last = c->order_;
    if (!c->started_ && c->isActiveAndEnabled()) {
      // Set before the call, so addPendingStart_ ignores the component if its Start causes it to
      // wake again.
      c->started_ = true;
      c->Start();
    }
  }
  // Components that were disabled or inactive stay queued for a later frame.
  std::erase_if(pendingStart_, [](Component* c) {
    if (!c->started_) return false;
    c->inStartList_ = false;
    return true;
  });
}

// Finds the earliest time at which a component has work. Without busy it stops at the first that
// is due now; with busy it visits them all and lists each due one once.
Due Scene::NextDue(std::vector<const Component*>* busy) const {
  Due due = Due::Never();
  // Notes one component's answer; true when the search can stop.
  const auto note = [&](const Component* c, Due mine) {
    due = due.Earliest(mine);
    if (!mine.IsNow()) return false;
    if (!busy) return true;
    if (std::find(busy->begin(), busy->end(), c) == busy->end()) busy->push_back(c);
    return false;
  };
  // A Start still to come runs in the next frame.
  for (const Component* c : pendingStart_)
    if (!c->started_ && c->isActiveAndEnabled() && note(c, Due::Now())) return due;
  // Tests the object's activity but not the component's enabled flag: routines of a disabled
  // component go on.
  for (const Component* c : routineOwners_)
    if (!c->routines_.empty() && c->gameObject_->activeInHierarchy() && !c->isPendingDestroy_() &&
        note(c, c->RoutinesDue()))
      return due;
  for (const Component* c : updaters_)
    if (c->started_ && c->isActiveAndEnabled() && note(c, c->UpdateDue())) return due;
  return due;
}

void Scene::RoutinePhase(bool end_of_frame) {
  // The components that existed when the phase began, in creation order, each
  // resumed if it holds routines when its turn comes.
  const std::uint64_t limit = nextOrder_;
  std::uint64_t last = 0;
  size_t i = 0;
  routineOwnersMoved_ = false;
  for (;;) {
    if (routineOwnersMoved_) {
      routineOwnersMoved_ = false;
      i = static_cast<size_t>(std::upper_bound(routineOwners_.begin(), routineOwners_.end(), last,
                                               [](std::uint64_t order, const Component* c) {
                                                 return order < c->order_;
                                               }) -
                              routineOwners_.begin());
    }
    if (i >= routineOwners_.size()) break;
    Component* c = routineOwners_[i++];
    // The list is in creation order, so everything after this one is newer than the phase too.
    if (c->order_ > limit) break;
    last = c->order_;
    if (!c->routines_.empty() && c->gameObject_->activeInHierarchy() && !c->isPendingDestroy_())
      c->resumeRoutines_(end_of_frame);
  }
  std::erase_if(routineOwners_, [](Component* c) {
    if (!c->routines_.empty()) return false;
    // Cleared so that addRoutineOwner_ can enter the component again when it next gets a routine.
    c->inRoutineList_ = false;
    return true;
  });
}

void Scene::GuiPhase() {
  const size_t count = guiComponents_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = guiComponents_[i];
    // Like Update, OnGUI is held back until the component has had its Start.
    if (c->started_ && c->isActiveAndEnabled()) c->OnGUI();
  }
}

// Tests awoken_ rather than started_, since a class without Start, Update or OnGUI is never marked
// started.
void Scene::BroadcastPause(bool paused) {
  const size_t count = components_.size();
  for (size_t i = 0; i < count; ++i)
    if (components_[i]->awoken_ && components_[i]->isActiveAndEnabled())
      components_[i]->OnApplicationPause(paused);
}

void Scene::BroadcastQuit() {
  const size_t count = components_.size();
  for (size_t i = 0; i < count; ++i)
    if (components_[i]->awoken_ && components_[i]->isActiveAndEnabled())
      components_[i]->OnApplicationQuit();
}

// Runs the closing hooks without freeing anything; OnDisable comes only if an OnEnable is still
// unmatched, OnDestroy only after an Awake.
void Scene::destroyComponentNow_(Component* c) {
  c->StopAllCoroutines();
  if (c->onEnableCalled_) {
    c->onEnableCalled_ = false;
    c->OnDisable();
  }
  if (c->awoken_) c->OnDestroy();
}

// Children first: the disable and destroy hooks of the whole subtree, then it
// is taken out of the tree. An object is marked destroyed once its hooks have
// run; hooks may hang more objects into the tree, so repeat until none is new.
void Scene::destroyNow_(GameObject* object) {
  // If a child's OnDestroy adds N under a parent not yet marked, this pass misses N, but the next
  // finds it. The loop ends when a pass meets only marked objects.
  for (bool fresh = true; fresh;) {
    fresh = false;
    std::vector<GameObject*> subtree;
    markSubtree(object, subtree);
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
      GameObject* o = *it;
      if (o->destroyed_) continue;
      fresh = true;
      for (size_t i = 0; i < o->components_.size(); ++i)
        destroyComponentNow_(o->components_[i].get());
      o->destroyed_ = true;
    }
  }
  // Unlinked before it is freed, so a surviving parent keeps no pointer to it.
  object->transform_.detach_();
  auto r = std::find(roots_.begin(), roots_.end(), &object->transform_);
  if (r != roots_.end()) roots_.erase(r);
}

void Scene::DestroyPhase() {
  if (destroyObjects_.empty() && destroyComponents_.empty()) return;
  inDestroyPhase_ = true;
  bool freed = false;
  // Hooks may call Destroy again; those requests are handled in this same phase.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    std::vector<Ref<Component>> comps;
    comps.swap(destroyComponents_);
    for (auto& ref : comps) {
      Component* c = ref.Get();
      // The hooks of a component on a destroyed object have already run in destroyNow_.
      if (!c || c->gameObject_->destroyed_) continue;
      destroyComponentNow_(c);
      forgetComponents_([c](Component* x) { return x == c; });
      auto& owned = c->gameObject_->components_;
      std::erase_if(owned, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    std::vector<Ref<GameObject>> objs;
    objs.swap(destroyObjects_);
    for (auto& ref : objs) {
      GameObject* o = ref.Get();
      if (!o || o->destroyed_) continue;
      destroyNow_(o);
      freed = true;
    }
  }
  inDestroyPhase_ = false;
  touch_();
  if (!freed) return;
  // Must come before the objects are erased, because the test reads each component's object.
  forgetComponents_([](Component* c) { return c->gameObject_->destroyed_; });
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; });
}

}  // namespace engine

namespace engine {

// Setting a key again replaces its hook and moves it to the end of the running order; an empty
// hook just removes the key.
void Scene::SetInstantiateHook(const std::string& key, InstantiateHook hook) {
  auto it = std::find_if(instantiateHooks_.begin(), instantiateHooks_.end(),
                         [&](const auto& h) { return h.first == key; });
  if (it != instantiateHooks_.end()) instantiateHooks_.erase(it);
  if (hook) instantiateHooks_.emplace_back(key, std::move(hook));
}

GameObject* Template::Instantiate(Transform* parent) const {
  Scene* scene = Scene::Current();
  if (!scene || !build_) return nullptr;
  // Held until return, so components added by build_ or by the hooks wake only once the whole tree
  // stands.
  Scene::BuildScope scope(*scene);
  GameObject* root = scene->CreateObject(name_ + "(Clone)", parent);
  build_(root);
  // A hook must not call SetInstantiateHook, which would change the list during this loop.
  for (const auto& [key, hook] : scene->instantiateHooks_) hook(root);
  return root;
}

// Needs a current scene to exist.
GameObject* CreateGameObject(std::string name, Transform* parent) {
  return Scene::Current()->CreateObject(std::move(name), parent);
}
GameObject* Instantiate(const Template& original, Transform* parent) {
  return original.Instantiate(parent);
}
void Destroy(GameObject* object) {
  if (Scene::Current()) Scene::Current()->Destroy(object);
}
void Destroy(Component* component) {
  if (Scene::Current()) Scene::Current()->Destroy(component);
}
GameObject* Find(std::string_view name) {
  return Scene::Current() ? Scene::Current()->Find(name) : nullptr;
}

}  // namespace engine

// A real engine with one canvas for UI tests: objects with rectangles and
// images, pointer and key input queued as a front end would, fixed frames.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/display/Screen.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/PointerDrag.h"

namespace ui_test {

using engine::Vec2;

// Events as "<object>:<event>", shared by the probes of one test.
using EventLog = std::vector<std::string>;

// Writes down, up, click, enter and exit.
class PointerProbe : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IPointerClickHandler,
                     public engine::IPointerEnterHandler,
                     public engine::IPointerExitHandler {
 public:
  explicit PointerProbe(EventLog* log) : log_(log) {}
  void OnPointerDown(engine::PointerEventData&) override { put("Down"); }
  void OnPointerUp(engine::PointerEventData&) override { put("Up"); }
  void OnPointerClick(engine::PointerEventData&) override { put("Click"); }
  void OnPointerEnter(engine::PointerEventData&) override { put("Enter"); }
  void OnPointerExit(engine::PointerEventData&) override { put("Exit"); }

 private:
  void put(const char* what) { log_->push_back(gameObject()->name() + ":" + what); }
  EventLog* log_;
};

class UiTest : public ::testing::Test {
 protected:
  // Screen size in pixels; the canvas scale is height / 1920 for a 9:16 screen.
  void SetUpScreen(int width, int height) {
    engine_.reset();  // the old engine hands back the current scene first
    engine::Input::Reset();
    engine::Time::Reset();
    engine::Screen::SetSize(width, height);
    engine_ = std::make_unique<engine::Engine>();
    canvas = MakeCanvas("Canvas");
  }
  void SetUp() override { SetUpScreen(1080, 1920); }
  void TearDown() override {
    engine_.reset();
    engine::Input::Reset();
  }

  engine::Engine& eng() { return *engine_; }
  engine::EventSystem& events() { return engine_->eventSystem(); }
  engine::Scene& scene() { return engine_->scene(); }

  engine::GameObject* MakeCanvas(const std::string& name, int sorting_order = 0) {
    engine::GameObject* o = scene().CreateObject(name);
    o->AddComponent<engine::Canvas>()->sortingOrder = sorting_order;
    return o;
  }

  // An object centred at `centre` (parent units) with a rectangle of `size`
  // and, when `with_image`, an opaque image as its hit area.
  engine::GameObject* Box(const std::string& name, engine::GameObject* parent, Vec2 centre,
                          Vec2 size, bool with_image = true) {
    engine::GameObject* o = scene().CreateObject(name, parent ? parent->transform() : nullptr);
    o->transform()->SetLocalPosition(engine::Vec3{centre});
    o->AddComponent<engine::RectTransform>(size);
    if (with_image) o->AddComponent<engine::Image>(engine::Color::White());
    return o;
  }

  // The screen point of a point in an object's local frame.
  static Vec2 At(engine::GameObject* o, Vec2 local = {}) {
    return o->transform()->TransformPoint(engine::Vec3{local}).XY();
  }

  void Queue(engine::InputEvent::Type type, Vec2 p = {}) {
    engine::InputEvent e;
    e.type = type;
    e.position = p;
    eng().QueueInput(e);
  }
  void Down(Vec2 p) { Queue(engine::InputEvent::Type::PointerDown, p); }
  void Move(Vec2 p) { Queue(engine::InputEvent::Type::PointerMove, p); }
  void Up(Vec2 p) { Queue(engine::InputEvent::Type::PointerUp, p); }
  void Wheel(Vec2 p, float steps) {
    engine::InputEvent e;
    e.type = engine::InputEvent::Type::Wheel;
    e.position = p;
    e.wheel = {0, steps};
    eng().QueueInput(e);
  }
  void Key(engine::KeyCode key) {
    engine::InputEvent e;
    e.type = engine::InputEvent::Type::KeyDown;
    e.key = key;
    eng().QueueInput(e);
    e.type = engine::InputEvent::Type::KeyUp;
    eng().QueueInput(e);
  }
  void Type(const std::string& utf8) {
    engine::InputEvent e;
    e.type = engine::InputEvent::Type::TextInput;
    e.text = utf8;
    eng().QueueInput(e);
  }
  void Compose(const std::string& utf8, int cursor) {
    engine::InputEvent e;
    e.type = engine::InputEvent::Type::TextEditing;
    e.text = utf8;
    e.cursor = cursor;
    eng().QueueInput(e);
  }

  // Fixed 1/60 s frames.
  void Frame(int count = 1) {
    for (int i = 0; i < count; ++i) eng().Frame(1.0 / 60, 1.0 / 60);
  }
  // Press and release at one point, one frame each.
  void Click(Vec2 p) {
    Down(p);
    Frame();
    Up(p);
    Frame();
  }
  // Press at `from`, move in `steps` equal steps to `to` (one frame each), release there.
  void Drag(Vec2 from, Vec2 to, int steps = 8) {
    test_support::PointerDrag(eng(), [this] { Frame(); }).Drag(from, to, steps);
  }

  // Log entries of one object, without the prefix.
  static std::vector<std::string> EventsOf(const EventLog& log, const std::string& name) {
    std::vector<std::string> out;
    const std::string prefix = name + ":";
    for (const std::string& entry : log)
      if (entry.rfind(prefix, 0) == 0) out.push_back(entry.substr(prefix.size()));
    return out;
  }

  engine::GameObject* canvas = nullptr;

 private:
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace ui_test

// Extension points of the scripted (headless) driver that scene code fills
// in: named drag end points ("stock", "cell X Y") and extra fields of the
// JSON state report. Registrations end when their handle is destroyed.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/Vector.h"

namespace engine {

class GameObject;

class DebugHooks {
 public:
  // Turns the tokens that follow a point word into a screen point (pixels,
  // origin bottom-left); nullopt when they name nothing that is there now.
  using PointResolver = std::function<std::optional<Vec2>(std::span<const std::string> args)>;
  // Adds or replaces fields of the state report.
  using StateProvider = std::function<void(nlohmann::json& state)>;

  // Keeps a registration alive; destroying or resetting it unregisters.
  class Registration {
   public:
    Registration() = default;
    Registration(Registration&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
    Registration& operator=(Registration&& other) noexcept;
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;
    ~Registration() { Reset(); }
    void Reset();
    bool active() const { return id_ != 0; }

   private:
    friend class DebugHooks;
    explicit Registration(std::uint64_t id) : id_(id) {}
    std::uint64_t id_ = 0;
  };

  struct PointWord {
    std::string word;
    int argCount = 0;  // tokens the word takes after it
    PointResolver resolve;
  };

  // Registers a point word taking `arg_count` tokens. The latest registration
  // of a word wins while it lives.
  [[nodiscard]] static Registration AddPoint(std::string word, int arg_count,
                                             PointResolver resolve);
  [[nodiscard]] static Registration AddStateProvider(StateProvider provide);

  // The live registration of `word`, or nullptr.
  static const PointWord* FindPoint(std::string_view word);
  // Runs every provider in registration order.
  static void WriteState(nlohmann::json& state);
  static size_t pointCount();
  static size_t stateProviderCount();

  // Geometry helpers for resolvers and the driver.
  // The screen point at the centre of an object's rectangle (its position
  // when it has no rectangle).
  static Vec2 ScreenCentreOf(const GameObject& object);
  // The same for the first active object with this name; nullopt when none.
  static std::optional<Vec2> ScreenCentreOf(std::string_view name);
  // A point in canvas units (origin at the centre, y up) of the first active
  // root canvas, as a screen point; nullopt when there is no canvas.
  static std::optional<Vec2> CanvasToScreen(Vec2 canvas_point);
  // The reverse of CanvasToScreen.
  static std::optional<Vec2> ScreenToCanvas(Vec2 screen_point);
};

}  // namespace engine

/*
 * Plays a record back in a window, with one Application and one WindowFrontEnd for each session
 * over a shared folder and preference store. Run prepares every launch through RecordPlayer,
 * offers the replay to the recorder while the scene is built, adds the status line and then steps
 * the window until the replay finishes, the window closes or the viewer stops. The front end talks
 * to Control through the ReplayControl interface, and Run polls its stop flag between steps.
 * Control outlives the sessions, so a chosen speed or a pause carries over into the next one.
 */
#include "app/ReplayWindow.h"

#include <SDL.h>

#include <iostream>
#include <memory>
#include <string>
#include <variant>

#include "app/Application.h"
#include "app/RecordPlayer.h"
#include "app/WindowFrontEnd.h"
#include "engine/core/Engine.h"
#include "engine/display/Screen.h"
#include "engine/platform/TempFolder.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/GameRecorder.h"
#include "pn/translate/TranslateManager.h"
#include "scene/build/GameSceneBuilder.h"

namespace app {

namespace {

// The speed and the pause the keys set, and the line at the top that says them.
class Control : public WindowFrontEnd::ReplayControl {
 public:
  explicit Control(const ReplayWindow::Pace& pace) : speed_(pace.speed), wait_(pace.wait) {}
  int Speed() override {
    // Each shown frame: the texts may have come since (the table loads with the scene).
    show_();
    // A pause reports speed 0 but leaves speed_ alone, so Space goes on at the speed set before.
    return paused_ ? 0 : speed_;
  }
  // A digit pressed during a pause changes the speed without ending the pause: after 4, the line
  // says 4 while Speed still returns 0. Keys without a meaning here return before the line is
  // rewritten.
  void Key(SDL_Keycode key) override {
    switch (key) {
      case SDLK_1:
      case SDLK_KP_1:
        speed_ = ReplayWindow::cSpeeds[0];
        break;
      case SDLK_2:
      case SDLK_KP_2:
        speed_ = ReplayWindow::cSpeeds[1];
        break;
      case SDLK_4:
      case SDLK_KP_4:
        speed_ = ReplayWindow::cSpeeds[2];
        break;
      case SDLK_SPACE:
        paused_ = !paused_;
        break;
      case SDLK_ESCAPE:
        // This just raises a flag; Run's loops see it once the current step has returned.
        stop_ = true;
        break;
      default:
        return;
    }
    show_();
  }
  void Wait(double seconds) override {
    if (wait_)
      wait_(seconds);
    else
      SDL_Delay(static_cast<Uint32>(seconds * 1000.0));
  }
  bool stopped() const { return stop_; }

  // A line of its own along the bottom edge, on a canvas of its own above the game's: it
  // takes no pointer and is made after the game's scene, so the game plays as recorded.
  void Build() {
    // Called once per session, so text_ moves on to the line in the new session's scene.
    engine::GameObject* root = engine::CreateGameObject("ReplayCanvas");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->matchWidthOrHeight = 1.0f;
    canvas->sortingOrder = 1000;
    engine::GameObject* bar = engine::CreateGameObject("ReplayBar");
    bar->transform()->SetParent(root->transform(), false);
    bar->AddComponent<engine::RectTransform>(engine::Vec2{1080, 90});
    bar->transform()->SetLocalPosition({0, -915, 0});
    auto* shade = bar->AddComponent<engine::Image>(engine::Color{0, 0, 0, 0.55f});
    shade->raycastTarget = false;
    engine::GameObject* line = engine::CreateGameObject("ReplayLine");
    line->transform()->SetParent(bar->transform(), false);
    line->AddComponent<engine::RectTransform>(engine::Vec2{1040, 80});
    text_ = line->AddComponent<engine::Text>("", 38, engine::Color::White());
    text_->wrap = false;
    show_();
  }

 private:
  void show_() {
    // There is no line to write to until Build has made it.
    if (!text_) return;
    auto& texts = PN::Translate::TranslateManager::Instance();
    text_->text = texts.GetText("2700") + "  " + std::to_string(speed_) + "\u00d7" +
                  (paused_ ? "  " + texts.GetText("2702") : std::string()) + "   " +
                  texts.GetText("2701");
  }

  int speed_ = 1;
  std::function<void(double)> wait_;
  bool paused_ = false;
  bool stop_ = false;
  engine::Ref<engine::Text> text_;
};

}  // namespace

// The default pace starts at speed 1, on SDL's clock and delay, and holds the end on screen.
int ReplayWindow::Run(std::string_view bytes, const Options& base) {
  return Run(bytes, base, Pace{});
}

int ReplayWindow::Run(std::string_view bytes, const Options& base, const Pace& pace) {
  auto playable = RecordPlayer::Playable(bytes);
  if (auto* why = std::get_if<std::string>(&playable)) {
    std::cerr << "quolix: the record does not play back: " << *why << std::endl;
    return 1;
  }
  auto record = std::make_shared<const GameRecord>(std::move(std::get<GameRecord>(playable)));
  engine::TempFolder folder("quolix-replay-");
  if (!folder.Made()) {
    std::cerr << "quolix: no folder to play the record in" << std::endl;
    return 1;
  }
  // Declared before the loop, like the folder, so that both outlive each session's Application and
  // keep what it stored for the next.
  const std::unique_ptr<engine::Prefs> prefs = engine::Prefs::InMemory();
  Control control(pace);
  const int sessions = RecordPlayer::Sessions(*record);
  for (int s = 0; s < sessions; ++s) {
    const Options o = RecordPlayer::SessionOptions(*record, s, base, folder.path());
    auto replay = std::make_shared<GameRecorder::Replay>();
    replay->record = record;
    replay->session = s;
    RecordPlayer::PrepareLaunch(*prefs, *record, s);
    Application app(o, prefs.get());
    WindowFrontEnd window(app);
    window.SetReplay(&control);
    if (pace.clock) window.SetClock(pace.clock);
    if (!window.Open()) {
      std::cerr << "quolix: " << window.failure() << std::endl;
      return 1;
    }
    // The recorded size has to be in place before Begin builds the scene.
    engine::Screen::SetSize(o.width, o.height);
    // Offered just for the time Begin builds the scene, then withdrawn so that nothing built later
    // takes it up.
    GameRecorder::PlayNext(replay);
    window.Begin(scene::BuildGameScene);
    GameRecorder::PlayNext(nullptr);
    {
      // The scope makes this session's scene the place for the objects Build creates, and it
      // closes before the first step.
      engine::Scene::BuildScope scope(app.engine().scene());
      control.Build();
    }
    bool open = true;
    while (open && !replay->finished && !control.stopped()) open = window.Step();
    // The end stays on screen until the window is closed or Escape is pressed.
    while (pace.holdEnd && open && replay->ended && !control.stopped()) open = window.Step();
    // Ahead of the checks below, so a failed, stopped or completed session is closed in the same
    // way.
    window.End();
    if (replay->failure) {
      std::cerr << "quolix: the record does not play back: " << *replay->failure << std::endl;
      return 1;
    }
    // Closing the window or pressing Escape gives 0 if the game had already ended and 1 if it had
    // not. A session that finished without the game's end falls through to the next launch.
    if (!open || control.stopped() || replay->ended) return replay->ended ? 0 : 1;
  }
  // Reached when every session finished and none of them ended the game.
  return 1;
}

}  // namespace app

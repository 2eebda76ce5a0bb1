#include "scene/build/FlowPanelBuilder.h"

#include <string>
#include <vector>

#include "effects/ConfettiController.h"
#include "engine/locale/Languages.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/CountDownSceneManager.h"
#include "flow/FinishedSceneManager.h"
#include "flow/GameSceneManager.h"
#include "flow/SettingsSceneManager.h"
#include "flow/TitleSceneManager.h"
#include "pn/animation/CurveAnimator.h"
#include "pn/audio/SoundManager.h"
#include "pn/scene/SimpleSceneObjectController.h"
#include "pn/scene/SlideInSceneObjController.h"
#include "scene/build/RankingBuilder.h"
#include "scene/keyboard/KeyPanel.h"
#include "scene/kit/BuilderKit.h"
#include "scene/kit/Theme.h"
#include "scene/play/HintFader.h"
#include "scene/play/RulesCard.h"

namespace scene {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Text;
using engine::Vec2;
using kit::Node;
using kit::Weight;
using PN::Animation::AnimationCurve;
using PN::Animation::Keyframe;
namespace th = theme;

// Calls `call` on the flow's singleton when it exists.
template <class F>
std::function<void()> onFlow(F call) {
  return [call] {
    if (auto* flow = GameSceneManager::Instance()) call(*flow);
  };
}

// A full-screen fill that takes the pointer, so nothing below reacts.
void backdrop(GameObject* parent, Color c) { kit::Fill(kit::FullScreen("Backdrop", parent), c, 0); }

// A number block as the board shows it, for pictures on the screens.
GameObject* block(GameObject* parent, const std::string& name, Vec2 pos, float size, int number,
                  float turn = 0) {
  GameObject* b = Node(name, parent, pos, {size, size});
  b->transform()->SetLocalRotationZ(turn);
  kit::Picture(Node("Shadow", b, {size * 0.04f, -size * 0.08f}, {size, size}), th::cShadow,
               size * 0.16f);
  kit::Picture(Node("Face", b, {0, 0}, {size, size}), th::cAccent, size * 0.16f);
  Text* t = kit::Label("Number", b, {0, size * 0.02f}, {size * 0.9f, size * 0.8f},
                       std::to_string(number), size * 0.46f, th::cInk, Weight::Bold);
  t->wrap = false;
  return b;
}

// The arrow of the rule's picture, pointing right: three bars, the shaft and the two halves
// of its head.
void ruleArrow(GameObject* parent, Vec2 pos) {
  GameObject* arrow = Node("RuleArrow", parent, pos, {120, 80});
  kit::Picture(Node("Shaft", arrow, {-8, 0}, {84, 16}), th::cInkSoft, 8);
  for (const float turn : {40.0f, -40.0f}) {
    GameObject* half =
        Node(turn > 0 ? "HeadUp" : "HeadDown", arrow, {26, turn > 0 ? 15.0f : -15.0f}, {52, 16});
    half->transform()->SetLocalRotationZ(-turn);
    kit::Picture(half, th::cInkSoft, 8);
  }
}

// A slide-in panel over the whole screen: its content is `content`, which rises
// from `drop` units below its place as the panel fades in.
PN::Scene::SlideInSceneObjController* slideIn(GameObject* panel, GameObject* content, float drop) {
  panel->AddComponent<engine::CanvasGroup>();
  auto* slide = panel->AddComponent<PN::Scene::SlideInSceneObjController>();
  slide->slideInObj = content;
  const engine::Vec3 shown = content->transform()->localPosition();
  slide->slideInPos = shown;
  slide->slideOutPos = {shown.x, shown.y - drop, shown.z};
  content->transform()->SetLocalPosition(slide->slideOutPos);
  return slide;
}

// A card: shadow and face.
GameObject* card(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, Color face) {
  GameObject* c = Node(name, parent, pos, size);
  kit::Picture(Node("Shadow", c, {0, -14}, size), th::cShadow, 56);
  kit::Picture(Node("Face", c, {0, 0}, size), face, 56);
  return c;
}

// A mode button of the title: a wide card with the mode's name and what it is about.
engine::Button* modeButton(GameObject* parent, const std::string& name, float y,
                           const char* caption, const char* about, Color fill, Color ink,
                           std::function<void()> action) {
  constexpr Vec2 cSize{820, 210};
  engine::Button* b = kit::TextButton(name, parent->transform(), {0, y}, cSize, caption, 76, fill,
                                      ink, std::move(action));
  GameObject* o = b->gameObject();
  Text* label = o->transform()->Find("Caption")->gameObject()->GetComponent<Text>();
  label->transform()->SetLocalPosition({0, 28, 0});
  label->GetComponent<engine::RectTransform>()->sizeDelta = {cSize.x - 80, 96};
  Text* line = kit::Label(name + "About", o, {0, -52}, {cSize.x - 80, 56}, about, 38, ink);
  line->wrap = false;
  return b;
}

}  // namespace

GameObject* BuildTitle(GameObject* canvas) {
  GameObject* panel = kit::FullScreen("Title", canvas);
  kit::Fill(kit::FullScreen("TitleBackground", panel), th::cBackground, 0);
  GameObject* content = kit::FullScreen("TitleContent", panel);

  // Blocks scattered round the name, as if spilled from the board.
  const struct {
    Vec2 pos;
    float size;
    int number;
    float turn;
  } spilled[] = {{{-420, 700}, 130, 24, -14}, {{430, 640}, 110, 6, 12},
                 {{-440, 300}, 100, 4, 8},    {{440, 250}, 120, 12, -10},
                 {{-455, -850}, 100, 3, 16},  {{455, -840}, 120, 10, -6}};
  int n = 0;
  for (const auto& s : spilled)
    block(content, "Spilled" + std::to_string(n++), s.pos, s.size, s.number, s.turn);

  Text* name =
      kit::Label("TitleName", content, {0, 560}, {900, 230}, "$$1100", 190, th::cInk, Weight::Bold);
  name->wrap = false;
  kit::Label("TitleTagline", content, {0, 410}, {900, 70}, "$$1101", 46, th::cInkSoft);

  // The rule in one picture: 24 beside 4 becomes 6.
  GameObject* rule = Node("TitleRule", content, {0, 140}, {900, 260});
  kit::Picture(Node("RuleCard", rule, {0, 0}, {860, 250}), th::cPanel, 60);
  block(rule, "RuleA", {-290, 0}, 170, 24);
  block(rule, "RuleB", {-90, 0}, 170, 4);
  ruleArrow(rule, {90, 0});
  block(rule, "RuleC", {280, 0}, 170, 6);

  modeButton(content, "NormalModeButton", -220, "$$1102", "$$1103", th::cAccent, th::cInk, [] {
    if (auto* title = TitleSceneManager::Instance()) title->GoToNormalMode();
  })->defaultFocus = true;
  modeButton(content, "TimeLimitModeButton", -480, "$$1104", "$$1105", th::cInk, th::cBackground,
             [] {
               if (auto* title = TitleSceneManager::Instance()) title->GoToTimeLimitMode();
             });
  kit::Label("TitleHint", content, {0, -50}, {900, 60}, "$$1111", 40, th::cInkSoft);
  kit::Label("TitleKeys", content, {0, -630}, {900, 46}, "$$1900", 32, th::cInkSoft);
  // The keys that play, for the first seconds each time the title shows.
  GameObject* keys = Node("TitleKeyHints", content, {0, -720}, {900, 130});
  kit::Label("TitleKeysPlay", keys, {0, 40}, {900, 46}, "$$1904", 30, th::cInkSoft);
  kit::Label("TitleKeysButtons", keys, {0, 0}, {900, 46}, "$$1905", 30, th::cInkSoft);
  kit::Label("TitleKeysShortcuts", keys, {0, -40}, {900, 46}, "$$1906", 30, th::cInkSoft);
  auto* fader = keys->AddComponent<HintFader>();
  // Along the top, across from the sound switch: the week's top 100 of the mode last played,
  // the rules, and the settings.
  BuildRankingButton("TitleRankingButton", content->transform(), {-385, 880}, {250, 100}, 42,
                     th::cPanel, th::cInk);
  kit::TextButton("HowToPlayButton", content->transform(), {-95, 880}, {290, 100}, "$$1108", 42,
                  th::cPanel, th::cInk, [] {
                    if (auto* rules = RulesCard::Instance()) rules->Show();
                  });
  kit::TextButton("TitleSettingsButton", content->transform(), {205, 880}, {250, 100}, "$$1107", 42,
                  th::cPanel, th::cInk, [] {
                    if (auto* settings = SettingsSceneManager::Instance()) settings->Enter();
                  });

  // The title fades in and out where it stands (it starts shown, and a shown panel's content
  // is laid at its hidden place).
  auto* slide = slideIn(panel, content, 0);
  auto* manager = panel->AddComponent<TitleSceneManager>();
  manager->sceneObj = slide;
  fader->panel = panel->GetComponent<engine::CanvasGroup>();
  // Escape on the title asks whether to quit; a new game and the rules are at hand.
  AddKeyPanel(panel, {}, true);
  return content;
}

void BuildSettings(GameObject* canvas) {
  using Motion = PN::Animation::ReducedMotion::EChoice;
  GameObject* panel = kit::FullScreen("Settings", canvas);
  backdrop(panel, th::cScrim);
  GameObject* window = card(panel, "SettingsWindow", {0, 0}, {1000, 1780}, th::cBackground);
  auto* manager = panel->AddComponent<SettingsSceneManager>();
  manager->chosenColor = th::cAccent;
  manager->plainColor = th::cPanel;
  engine::Ref<SettingsSceneManager> ref(manager);
  const auto on = [ref](auto call) {
    return [ref, call] {
      if (ref) call(*ref);
    };
  };
  const auto mute = [] {
    auto* sound = PN::Audio::SoundManager::Instance();
    return sound && sound->Volume().mute;
  };
  const auto motion = [] { return PN::Animation::ReducedMotion::Choice(); };

  kit::Label("SettingsTitle", window, {0, 770}, {900, 110}, "$$1800", 84, th::cInk, Weight::Bold);
  // A row's caption on the left, its controls on the right or on the line below.
  const auto caption = [window](const std::string& name, float y, const char* id,
                                float width = 440) {
    kit::Label(name, window, {-460 + width / 2, y}, {width, 90}, id, 44, th::cInk, Weight::Bold,
               Text::Align::Left);
  };
  // A button whose face shows whether its choice holds.
  const auto choice = [&](const std::string& name, Vec2 pos, Vec2 size, const char* id,
                          std::function<void()> action, std::function<bool()> chosen) {
    engine::Button* b = kit::TextButton(name, window->transform(), pos, size, id, 40, th::cPanel,
                                        th::cInk, std::move(action));
    manager->options.push_back({b->gameObject()->GetComponent<engine::Image>(), std::move(chosen)});
    return b;
  };

  caption("SettingsSoundCaption", 600, "$$1801");
  choice("SettingsSoundOn", {150, 600}, {220, 110}, "$$1802", on([](auto& m) { m.SetMute(false); }),
         [mute] { return !mute(); })
      ->defaultFocus = true;
  choice("SettingsSoundOff", {370, 600}, {220, 110}, "$$1803", on([](auto& m) { m.SetMute(true); }),
         mute);

  // A volume: minus (an en dash: the Latin face has no minus sign), the percentage, plus.
  const auto volume = [&](const std::string& name, float y, const char* id, auto step) {
    caption(name + "Caption", y, id, 520);
    kit::TextButton(name + "Down", window->transform(), {150, y}, {110, 110}, "\u2013", 56,
                    th::cPanel, th::cInk, on([step](auto& m) { (m.*step)(-1); }));
    kit::TextButton(name + "Up", window->transform(), {370, y}, {110, 110}, "+", 56, th::cPanel,
                    th::cInk, on([step](auto& m) { (m.*step)(1); }));
    Text* value =
        kit::Label(name + "Value", window, {260, y}, {110, 80}, "100%", 40, th::cInk, Weight::Bold);
    value->wrap = false;
    return value;
  };
  manager->seVolumeText =
      volume("SettingsSeVolume", 460, "$$1804", &SettingsSceneManager::StepSeVolume);
  manager->bgmVolumeText =
      volume("SettingsBgmVolume", 320, "$$1805", &SettingsSceneManager::StepBgmVolume);

  caption("SettingsMotionCaption", 170, "$$1806", 900);
  const struct {
    const char* name;
    float x, width;
    const char* id;
    Motion value;
  } motions[] = {{"SettingsMotionOn", -335, 250, "$$1802", Motion::on},
                 {"SettingsMotionOff", -65, 250, "$$1803", Motion::off},
                 {"SettingsMotionSystem", 270, 380, "$$1814", Motion::system}};
  for (const auto& m : motions)
    choice(m.name, {m.x, 60}, {m.width, 110}, m.id,
           on([v = m.value](auto& s) { s.SetReducedMotion(v); }),
           [motion, v = m.value] { return motion() == v; });
  kit::Label("SettingsMotionNote", window, {0, -50}, {900, 80}, "$$1807", 34, th::cInkSoft);

  caption("SettingsLanguageCaption", -190, "$$1808", 900);
  // A button a language, then the system's, three to a row.
  struct LanguageButton {
    std::string name;
    std::string label;
    std::string language;
  };
  std::vector<LanguageButton> languages;
  for (const engine::Language& l : engine::Languages::All())
    languages.push_back(
        {std::string(l.settingsButton), "$$" + std::string(l.settingsLabel), std::string(l.tag)});
  languages.push_back({"SettingsLanguageSystem", "$$1814", ""});
  for (std::size_t i = 0; i < languages.size(); ++i) {
    const LanguageButton& l = languages[i];
    const std::string language = l.language;
    const Vec2 pos{-300.0f + 300.0f * static_cast<float>(i % 3),
                   -300.0f - 130.0f * static_cast<float>(i / 3)};
    choice(l.name, pos, {280, 110}, l.label.c_str(),
           on([language](auto& s) { s.SetLanguage(language); }),
           [ref, language] { return ref && ref->Language() == language; });
  }

  kit::TextButton("SettingsBackButton", window->transform(), {0, -700}, {560, 140}, "$$1005", 56,
                  th::cAccent, th::cInk, on([](auto& m) { m.Exit(); }));
  manager->sceneObj = slideIn(panel, window, 160);
  AddKeyPanel(panel, on([](auto& m) { m.Exit(); }));
}

GameObject* BuildMenu(GameObject* canvas) {
  GameObject* panel = kit::FullScreen("Menu", canvas);
  backdrop(panel, th::cScrim);
  GameObject* window = card(panel, "MenuWindow", {0, 40}, {820, 940}, th::cBackground);
  kit::Label("MenuTitle", window, {0, 360}, {700, 110}, "$$1300", 88, th::cInk, Weight::Bold);
  // A time-limit game's clock runs on behind the menu: the line under the title says so.
  GameObject* clockNote =
      kit::Label("MenuClockNote", window, {0, 270}, {700, 56}, "$$1306", 38, th::cInkSoft)
          ->gameObject();
  kit::TextButton("MenuResumeButton", window->transform(), {0, 140}, {620, 150}, "$$1301", 58,
                  th::cAccent, th::cInk, onFlow([](GameSceneManager& f) { f.BackToTheGame(); }))
      ->defaultFocus = true;
  kit::TextButton("MenuRestartButton", window->transform(), {0, -40}, {620, 150}, "$$1302", 58,
                  th::cPanel, th::cInk, onFlow([](GameSceneManager& f) { f.Restart(); }));
  kit::TextButton("MenuSettingsButton", window->transform(), {0, -220}, {620, 150}, "$$1305", 58,
                  th::cPanel, th::cInk, [] {
                    if (auto* settings = SettingsSceneManager::Instance()) settings->Enter();
                  });
  kit::Label("MenuKeys", window, {0, -380}, {700, 50}, "$$1900", 32, th::cInkSoft);
  slideIn(panel, window, 160);
  // Escape resumes, as the resume button does.
  AddKeyPanel(panel, onFlow([](GameSceneManager& f) { f.BackToTheGame(); }), true);
  return clockNote;
}

void BuildDustbinMenu(GameObject* canvas) {
  // The dustbin question itself is asked by the common dialog; this panel keeps its text.
  GameObject* panel = kit::FullScreen("DustbinMenu", canvas);
  GameObject* content = Node("DustbinMenuContent", panel, {0, 0}, {900, 300});
  kit::Label("DustBinQuestionText", content, {0, 0}, {860, 260}, "", 48, th::cInk);
  slideIn(panel, content, 160);
}

void BuildCountDown(GameObject* canvas) {
  GameObject* panel = kit::FullScreen("CountDown", canvas);
  backdrop(panel, th::cScrim);
  GameObject* content = Node("CountDownContent", panel, {0, 60}, {700, 900});
  kit::Label("CountDownReady", content, {0, 330}, {800, 110}, "$$1500", 84, th::cBackground,
             Weight::Bold);
  kit::Picture(Node("CountDownDisc", content, {0, -20}, {440, 440}), th::cAccent, 220);
  Text* digit =
      kit::Label("CountDownText", content, {0, -10}, {400, 400}, "3", 300, th::cInk, Weight::Bold);
  digit->wrap = false;
  // Each digit springs out of the disc as it comes.
  auto* pulse = digit->gameObject()->AddComponent<PN::CurveAnimator>();
  pulse->duration = 3.0f;
  pulse->enableScale = true;
  pulse->scaleFrom = 0.0f;
  pulse->scaleTo = 1.0f;
  pulse->scaleAnimationCurve =
      AnimationCurve{{0.0f, 1.5f},   {0.18f, 1.0f}, {0.329f, 1.0f}, {0.33f, 1.5f}, {0.51f, 1.0f},
                     {0.659f, 1.0f}, {0.66f, 1.5f}, {0.84f, 1.0f},  {1.0f, 1.0f}};
  auto* manager = panel->AddComponent<CountDownSceneManager>();
  manager->sceneObj = slideIn(panel, content, 120);
  manager->text = digit;
  manager->textAnimation = pulse;
  engine::Ref<CountDownSceneManager> ref(manager);
  pulse->OnComplete.push_back([ref] {
    if (ref) ref->StartGame();
  });
}

void BuildFinished(GameObject* canvas) {
  GameObject* panel = kit::FullScreen("Finished", canvas);
  backdrop(panel, th::cScrim);
  GameObject* content = Node("FinishedContent", panel, {0, 80}, {th::cCanvasSize.x, 400});
  GameObject* banner = Node("FinishedBanner", content, {0, 0}, {th::cCanvasSize.x, 300});
  kit::Picture(banner, th::cWarning, 0);
  Text* t = kit::Label("FinishedText", banner, {0, 6}, {980, 240}, "$$1502", 150, th::cBackground,
                       Weight::Bold);
  t->wrap = false;
  // The words land with a bounce.
  auto* bounce = banner->AddComponent<PN::CurveAnimator>();
  bounce->duration = 1.0f;
  bounce->enableScale = true;
  bounce->scaleSyncXY = false;
  bounce->scaleFrom = 1.0f;
  bounce->scaleTo = 1.0f;
  bounce->scaleFromY = 0.0f;
  bounce->scaleToY = 1.0f;
  bounce->scaleAnimationCurveY = AnimationCurve{Keyframe{0.0f, 0.0f}, Keyframe{0.35f, 1.15f},
                                                Keyframe{0.6f, 0.95f}, Keyframe{1.0f, 1.0f}};
  auto* manager = panel->AddComponent<FinishedSceneManager>();
  manager->sceneObj = slideIn(panel, content, 0);
  manager->textAnimation = bounce;
  engine::Ref<FinishedSceneManager> ref(manager);
  bounce->OnComplete.push_back([ref] {
    if (ref) ref->GoToResult();
  });
}

ResultRefs BuildResult(GameObject* canvas) {
  ResultRefs refs{};
  GameObject* panel = kit::FullScreen("Result", canvas);
  refs.panel = panel;
  panel->AddComponent<engine::CanvasGroup>();
  kit::Fill(kit::FullScreen("ResultBackground", panel), th::cBackground, 0);

  // Shown only for a new best: confetti behind everything, a glow behind the score.
  GameObject* celebration = kit::FullScreen("ResultNewBest", panel);
  GameObject* confetti = kit::FullScreen("ResultConfetti", celebration);
  confetti->AddComponent<ConfettiController>();
  // The glow holds the caption, the score and the best, and stays clear of the title and the
  // mode above it even at its widest breath.
  GameObject* glow = Node("ResultGlow", celebration, {0, 380}, {660, 660});
  kit::Picture(glow, th::cGlow, 330);
  auto* breathe = glow->AddComponent<PN::CurveAnimator>();
  breathe->style = PN::CurveAnimator::EStyle::Loop;
  breathe->playOnAwake = true;
  breathe->duration = 1.6f;
  breathe->enableScale = true;
  breathe->scaleFrom = 0.9f;
  breathe->scaleTo = 1.05f;
  breathe->scaleAnimationCurve = AnimationCurve{{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}};
  celebration->SetActive(false);
  refs.newBestEffect = celebration;

  kit::Label("ResultTitle", panel, {0, 850}, {900, 90}, "$$1400", 64, th::cInkSoft, Weight::Bold);
  // Both filled when the result shows; until then the longer of their texts, so the check
  // that every label fits its box measures them.
  refs.modeText =
      kit::Label("ResultModeText", panel, {0, 770}, {900, 70}, "$$1406", 46, th::cInkSoft);
  kit::Label("ResultScoreLabel", panel, {0, 560}, {900, 110}, "$$1402", 84, th::cInk, Weight::Bold);
  Text* score =
      kit::Label("ResultScoreText", panel, {0, 360}, {1000, 280}, "0", 250, th::cInk, Weight::Bold);
  score->wrap = false;
  refs.bestText = kit::Label("ResultBestText", panel, {0, 170}, {900, 70}, "", 46, th::cInkSoft);

  // The rank letters on a disc.
  GameObject* rank = Node("ResultRank", panel, {0, -170}, {320, 320});
  kit::Picture(rank, th::cInk, 160);
  kit::Label("ResultRankCaption", rank, {0, 95}, {280, 60}, "$$1404", 40, th::cAccent,
             Weight::Bold);
  Text* letters = kit::Label("ResultRankText", rank, {0, -20}, {300, 180}, "HHH", 140,
                             th::cBackground, Weight::Bold);
  letters->wrap = false;

  kit::TextButton("TryAgainButton", panel->transform(), {0, -480}, {760, 170}, "$$1407", 64,
                  th::cAccent, th::cInk, onFlow([](GameSceneManager& f) { f.TryAgain(); }))
      ->defaultFocus = true;
  // The title and the ranking side by side under try again.
  kit::TextButton("ResultTitleButton", panel->transform(), {-195, -690}, {370, 150}, "$$1408", 56,
                  th::cPanel, th::cInk, onFlow([](GameSceneManager& f) { f.GoToTitle(); }));
  BuildRankingButton("ResultRankingButton", panel->transform(), {195, -690}, {370, 150}, 56,
                     th::cPanel, th::cInk);
  panel->AddComponent<PN::Scene::SimpleSceneObjectController>();
  // Escape on the result asks whether to quit; a new game (try again) and the rules are at hand.
  AddKeyPanel(panel, {}, true);
  return refs;
}

void BuildRulesCard(GameObject* canvas) {
  GameObject* panel = kit::FullScreen("HowToPlay", canvas);
  backdrop(panel, th::cScrim);
  GameObject* window = card(panel, "HowToPlayWindow", {0, 0}, {1000, 1760}, th::cBackground);
  kit::Label("HowToPlayTitle", window, {0, 770}, {900, 110}, "$$1108", 80, th::cInk, Weight::Bold);
  // The rule in one picture, as on the title: 24 beside 4 becomes 6.
  GameObject* rule = Node("HowToPlayRule", window, {0, 580}, {700, 180});
  block(rule, "RuleA", {-235, 0}, 140, 24);
  block(rule, "RuleB", {-70, 0}, 140, 4);
  ruleArrow(rule, {85, 0});
  block(rule, "RuleC", {235, 0}, 140, 6);
  const struct {
    const char* name;
    const char* text;
  } lines[] = {{"HowToPlayMove", "$$1730"},     {"HowToPlayDivide", "$$1715"},
               {"HowToPlayExample", "$$1710"},  {"HowToPlayCombo", "$$1731"},
               {"HowToPlayKeep", "$$1713"},     {"HowToPlayEnd", "$$1714"},
               {"HowToPlayTimeLimit", "$$1732"}};
  float y = 400;
  for (const auto& line : lines) {
    kit::Label(line.name, window, {0, y}, {900, 112}, line.text, 40, th::cInk);
    y -= 130;
  }
  kit::Label("HowToPlayKeysPlay", window, {0, -540}, {900, 46}, "$$1904", 30, th::cInkSoft);
  kit::Label("HowToPlayKeysButtons", window, {0, -585}, {900, 46}, "$$1905", 30, th::cInkSoft);
  auto* rules = panel->AddComponent<RulesCard>();
  engine::Ref<RulesCard> ref(rules);
  const auto close = [ref] {
    if (ref) ref->Close();
  };
  kit::TextButton("HowToPlayCloseButton", window->transform(), {0, -720}, {560, 140}, "$$1002", 56,
                  th::cAccent, th::cInk, close)
      ->defaultFocus = true;
  rules->sceneObj = slideIn(panel, window, 160);
  AddKeyPanel(panel, close);
}

}  // namespace scene

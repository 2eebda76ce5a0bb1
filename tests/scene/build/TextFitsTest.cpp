// Every label of the game scene, and every text its dialogs show, drawn in
// each of the five languages at phone sizes: none is larger than its box.
// And the first frame draws every label already substituted, making one
// texture for each text it draws.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "flow/DialogSceneManager.h"
#include "pn/scene/CommonDialogManager.h"
#include "pn/scene/ProgressBarCommonDialog.h"
#include "pn/translate/Config.h"
#include "pn/translate/TranslateManager.h"
#include "ranking/RankElementController.h"
#include "ranking/RankingSceneManager.h"
#include "support/GameSceneRig.h"

namespace {

using game_test::GameSceneRig;

// An offscreen software renderer of the screen's size.
class Offscreen {
 public:
  Offscreen(int width, int height)
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)),
        sdl_(SDL_CreateSoftwareRenderer(surface_)),
        renderer(std::make_unique<engine::Renderer>(sdl_)) {}
  // The renderer works on the SDL renderer, which draws into the surface, so they go in the
  // reverse of the order they were made. The reset is needed because a member is destroyed only
  // after this body, when the SDL renderer would already be gone.
  ~Offscreen() {
    renderer.reset();
    SDL_DestroyRenderer(sdl_);
    SDL_FreeSurface(surface_);
  }

 private:
  // Members are initialised in the order they are declared, and each of the three is built from
  // the one before. That is why the public renderer comes last, in a section of its own.
  SDL_Surface* surface_;
  SDL_Renderer* sdl_;

 public:
  std::unique_ptr<engine::Renderer> renderer;
};

// Shows every label: its object and those above it switched on, opacity 1.
void showEveryLabel(engine::Scene& scene) {
  // An inactive or transparent ancestor hides a label as surely as its own state does, so the walk
  // goes from the label up to the root.
  for (engine::Text* t : scene.FindObjectsOfTypeAll<engine::Text>())
    for (engine::Transform* at = t->transform(); at; at = at->parent()) {
      at->gameObject()->SetActive(true);
      if (auto* group = at->gameObject()->GetComponent<engine::CanvasGroup>()) group->alpha = 1;
    }
}

// One line for each overflow, with the text's size beside its box's, to be added to a failure
// message.
std::string describe(const std::vector<engine::Renderer::TextOverflow>& overflows) {
  std::string s;
  for (const auto& o : overflows)
    s += "\n  \"" + o.text + "\": " + std::to_string(o.width) + "x" + std::to_string(o.height) +
         " in a box of " + std::to_string(o.boxWidth) + "x" + std::to_string(o.boxHeight);
  return s;
}

struct FitCase {
  const char* language;
  int width, height;
};
void PrintTo(const FitCase& c, std::ostream* os) {
  *os << c.language << " " << c.width << "x" << c.height;
}

class TextFits : public ::testing::TestWithParam<FitCase> {
 protected:
  // Runs before the test body builds its rig, so the scene starts in the language under test.
  void SetUp() override { PN::Scene::Config::ChangeLanguage(GetParam().language); }
  void TearDown() override { PN::Scene::Config::UseSystemLanguage(); }
};

TEST_P(TextFits, EveryLabelAndDialogTextStaysInsideItsBox) {
  GameSceneRig rig(true);
  rig.engine().SetScreenSize(GetParam().width, GetParam().height);
  // Lets the layout follow the new size before anything is measured.
  rig.Frame();
  Offscreen target(GetParam().width, GetParam().height);
  engine::Renderer& renderer = *target.renderer;
  engine::Scene& scene = rig.engine().scene();

  // All screens are shown on top of each other, which does not matter here: each text is compared
  // with its own box, and one draw then covers every label.
  showEveryLabel(scene);
  rig.Frame();
  renderer.Draw(scene);
  EXPECT_TRUE(renderer.lastOverflows().empty()) << describe(renderer.lastOverflows());

  auto& table = PN::Translate::TranslateManager::Instance();
  auto& dialog = *PN::Scene::CommonDialogManager::Instance();
  auto& timed = *PN::Scene::ProgressBarCommonDialog::Instance();
  auto& quit = *DialogSceneManager::Instance();
  auto& ranking = *RankingSceneManager::Instance();
  // These texts are put into their boxes during play, so the pass above does not see them. Each
  // box is paired with the ids of the table rows to try in it.
  const std::vector<std::pair<engine::Text*, std::vector<const char*>>> boxes = {
      {dialog.text.Get(),
       {"1304", "1600", "2100", "2101", "2102", "2103", "2204", "2405", "2406", "2900", "2901",
        "2902", "2903", "2904", "2500"}},
      {timed.text.Get(), {"2300", "2301"}},
      {quit.text.Get(), {"50000"}},
      {ranking.noteText.Get(), {"2004"}},
      {ranking.modeText.Get(), {"1405", "1406"}}};
  for (const auto& [box, ids] : boxes) {
    for (const char* id : ids) {
      // Written straight into the box, without opening its dialog; this works because
      // showEveryLabel has left the box switched on. A box keeps its last text while the next ones
      // are tried.
      box->text = table.GetText(id);
      rig.Frame();
      renderer.Draw(scene);
      EXPECT_TRUE(renderer.lastOverflows().empty())
          << box->gameObject()->name() << " with text " << id << describe(renderer.lastOverflows());
    }
  }

  // The widest row: the last rank, a name of 16 wide characters, a seven-digit score.
  ASSERT_FALSE(ranking.RankElements().empty());
  RankElementController& row = *ranking.RankElements().back();
  // The rank counts from zero, so the last one is cMaxRanking - 1.
  row.Set(RankingSceneManager::cMaxRanking - 1, "가나다라마바사아자차카타파하거너", 9999999);
  rig.Frame();
  renderer.Draw(scene);
  EXPECT_TRUE(renderer.lastOverflows().empty())
      << "a full row" << describe(renderer.lastOverflows());
}

// Five languages at two sizes make ten cases; 360x780 is the narrower and, for its width, the
// taller.
INSTANTIATE_TEST_SUITE_P(Languages, TextFits,
                         ::testing::Values(FitCase{"ja", 540, 960}, FitCase{"en", 540, 960},
                                           FitCase{"ko", 540, 960}, FitCase{"zh-Hans", 540, 960},
                                           FitCase{"zh-Hant", 540, 960}, FitCase{"ja", 360, 780},
                                           FitCase{"en", 360, 780}, FitCase{"ko", 360, 780},
                                           FitCase{"zh-Hans", 360, 780},
                                           FitCase{"zh-Hant", 360, 780}),
                         [](const auto& info) {
                           std::string name = info.param.language;
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so zh-Hans at 540 x 960 becomes zh_Hans_540x960.
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name + "_" + std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

// Builds the engine by hand and not through the rig, because the renderer has to be attached
// before the very first frame for its texture count to cover everything drawn.
TEST(TextFitsFirstFrame, DrawsEveryLabelSubstitutedWithOneTexturePerText) {
  PN::Scene::Config::ChangeLanguage("ja");
  auto prefs = engine::Prefs::InMemory();
  // The preferences and the audio device are installed globally as bare pointers to locals, so
  // they are set before the engine is built and taken out again at the end.
  engine::PlayerPrefs::Install(prefs.get());
  engine::SilentAudioDevice audio;
  engine::Audio::Install(&audio);
  engine::Time::Reset();
  engine::Screen::SetSize(540, 960);
  {
    // The inner block destroys the engine and the renderer while the installed services are still
    // there.
    engine::Engine e;
    scene::BuildGameScene(e);
    Offscreen target(540, 960);
    engine::Renderer& renderer = *target.renderer;
    e.onDraw = [&] { renderer.Draw(e.scene()); };
    e.Frame(1.0 / 60, 1.0 / 60);

    // What a distinct text texture is made of, as the renderer keys it.
    std::set<std::tuple<std::string, float, float, float, bool, int, std::uint32_t>> distinct;
    int texts = 0;
    const engine::DrawList& drawn = renderer.lastDrawn();
    for (const engine::DrawCommand& cmd : drawn.commands()) {
      if (cmd.kind != engine::DrawCommand::Kind::Text) continue;
      const std::string s(drawn.StringOf(cmd));
      // A label still waiting for its substitution would start with one of these marks.
      EXPECT_FALSE(s.starts_with("$$")) << s;
      EXPECT_FALSE(s.starts_with("[")) << s;
      const engine::Color32 fill = cmd.text.fill.To32();
      // The font size counts in pixels, so 40 units at scale 0.5 match 20 at scale 1. The colour
      // takes part only when it is baked into the texture, packed as red, green, blue, alpha
      // (opaque red is 0xFF0000FF); otherwise labels differing in colour alone share one entry.
      distinct.insert({s, cmd.text.fontSize * cmd.world.ScaleY(), cmd.size.x, cmd.size.y,
                       cmd.text.bold, static_cast<int>(cmd.text.face),
                       renderer.bakeColors
                           ? (std::uint32_t{fill.r} << 24 | fill.g << 16 | fill.b << 8 | fill.a)
                           : 0u});
      ++texts;
    }
    // Keeps the comparison below from passing on an empty picture, where both counts would be 0.
    EXPECT_GT(texts, 10);
    EXPECT_EQ(renderer.textTexturesCreated(), distinct.size())
        << "one texture for each text drawn, none for a text replaced before it showed";
    // The second frame takes the launch decision (the tutorial's first hint appears), so the
    // scene is still only once that has settled.
    for (int i = 0; i < 120; ++i) e.Frame(1.0 / 60, 1.0 / 60);
    // Taken after 120 frames, two seconds of game time; the one frame after it must not raise the
    // count.
    const std::size_t settled = renderer.textTexturesCreated();
    e.Frame(1.0 / 60, 1.0 / 60);
    EXPECT_EQ(renderer.textTexturesCreated(), settled) << "a still frame makes none";
  }
  // Both objects are locals of this test, so the global pointers must be cleared before they go
  // out of scope.
  engine::Audio::Install(nullptr);
  engine::PlayerPrefs::Install(nullptr);
  PN::Scene::Config::UseSystemLanguage();
}

}  // namespace

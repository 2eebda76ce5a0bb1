/*
 * Drives the game from launch to result as a state machine. Button handlers and dialog callbacks
 * mostly just set nextState; Update then lets StateClock::Step carry it over, runs enterState_ on
 * a change, then the step of the state now current, and last the back key. A new game goes through
 * resetParams_, and an ended one through GoToResult and goToResultImpl_, which hand the score to
 * the recorder and the ranking. What must outlive the process (resumable or not, back steps used,
 * best scores) is kept in PlayerPrefs beside the members. UpdateDue repeats the conditions of the
 * steps, so the two have to be changed together.
 */
#include "flow/GameSceneManager.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "board/BlockController.h"
#include "board/DustbinFieldController.h"
#include "board/KeepFieldController.h"
#include "board/MFSlotController.h"
#include "board/MainFieldController.h"
#include "board/StockFieldController.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Scene.h"
#include "engine/settings/Settings.h"
#include "engine/time/Time.h"
#include "flow/CountDownSceneManager.h"
#include "flow/DialogSceneManager.h"
#include "flow/FinishedSceneManager.h"
#include "flow/GameRecorder.h"
#include "flow/IntrodcutionManager.h"
#include "flow/ResumeManager.h"
#include "flow/TimeBarController.h"
#include "flow/TitleSceneManager.h"
#include "pn/audio/SoundManager.h"
#include "pn/scene/CommonDialogManager.h"
#include "pn/scene/ProgressBarCommonDialog.h"
#include "pn/scene/SimpleSceneObjectController.h"
#include "pn/scene/SlideInSceneObjController.h"
#include "pn/scene/StateClock.h"
#include "pn/translate/Config.h"
#include "pn/translate/TagProcessor.h"
#include "pn/translate/TranslateManager.h"
#include "ranking/PrefKeys.h"
#include "ranking/RankingSceneManager.h"
#include "ranking/WeekId.h"
#include "record/Base64.h"

using engine::PlayerPrefs;
using PN::Scene::CommonDialogManager;
using PN::Scene::ProgressBarCommonDialog;

namespace {

// The lower bound of each rank, in ascending order, which RankNameFor relies on because it stops
// at the first bound above the score. Here 299 is still "G" and 300 is "F".
const GameSceneManager::RankTable cRankInfos = {{
    {"HHH", 0},
    {"H", 10},
    {"G", 150},
    {"F", 300},
    {"E", 500},
    {"D", 800},
    {"C", 1100},
    {"B", 1500},
    {"A", 4000},
    {"S", 8000},
    {"SS", 12000},
    {"SSS", 16000},
}};
// The same names with bounds of their own, ascending as well: a score of 300 gives "E" here (250
// to 349), where the normal table gives "F".
const GameSceneManager::RankTable cRankInfosTimeLimit = {{
    {"HHH", 0},
    {"H", 10},
    {"G", 100},
    {"F", 150},
    {"E", 250},
    {"D", 350},
    {"C", 450},
    {"B", 600},
    {"A", 800},
    {"S", 1000},
    {"SS", 1500},
    {"SSS", 2000},
}};

constexpr const char* cAndroidAppId = "com.pelno.Quolix";

// Null both when there is no object of that name and when it lacks the component, so callers test
// one pointer before use.
template <class T>
T* findComponent(std::string_view name) {
  engine::GameObject* o = engine::Find(name);
  return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace

// --- names and tables -------------------------------------------------------------------------

std::string_view GameSceneManager::StateName(int state) {
  switch (state) {
    case eStateIntroduction:
      return "introduction";
    case eStateGame:
      return "game";
    case eStateResult:
      return "result";
    case eStateMenu:
      return "menu";
    case eStateMenuFadeOut:
      return "menuFadeOut";
    case eStateDustbinMenuFadeOut:
      return "dustbinMenuFadeOut";
    case eStateResultFadeOut:
      return "resultFadeOut";
    case eStateConfirmQuit:
      return "confirmQuit";
    case eStateThrowAwayAccepted:
      return "throwAwayAccepted";
    case eStateBackStepAccepted:
      return "backStepAccepted";
    case eStateTitle:
      return "title";
    case eStateLaunch:
      return "launch";
    case eStateFinished:
      return "finished";
    default:
      return "none";
  }
}

const GameSceneManager::RankTable& GameSceneManager::RankInfos(bool is_time_limit) {
  return is_time_limit ? cRankInfosTimeLimit : cRankInfos;
}

// Keeps the name of the last bound the score reaches. A score below the first bound, a negative
// one, leaves the name empty.
std::string GameSceneManager::RankNameFor(const RankTable& table, int score) {
  std::string name;
  for (const RankInfo& rank : table) {
    if (score < rank.Item2) break;
    name = rank.Item1;
  }
  return name;
}

// The argument is ignored: the rank follows currScore and the current mode, so both must be final
// before this is called.
std::string GameSceneManager::getRankName(int) const {
  return RankNameFor(RankInfos(isTimeLimit_), currScore);
}

// --- creation and first enable ------------------------------------------------------------------

void GameSceneManager::Awake() {
  SingletonBehaviour::Awake();
  PN::Scene::Config::androidAppId = cAndroidAppId;
  PN::Scene::Config::iOSAppId = engine::Settings::Current().Get(engine::Settings::cIosAppId);

  state = -1;
  nextState = 0;
  stateCounter = 0;
  stateTimer = 0;

  // The stored version is read before this launch overwrites it; the decisions below depend on the
  // old value. 0 means none was stored.
  version = PlayerPrefs::GetInt(APP_VERSION_KEY, 0);
  PlayerPrefs::SetInt(APP_VERSION_KEY, cAppVersion);
  isTimeLimit_ = false;
  // The key becomes 1 when updateIntroduction_ sees the tutorial done, so a launch broken off
  // during the tutorial is followed by another first launch.
  isFirstLaunch_ = PlayerPrefs::GetInt(IS_FIRST_KEY, 0) == 0;
  isReadResumeData = true;

  auto* resume = ResumeManager::Instance();
  // Steps are read from two versions, the current one and cReadableOldVersion. From any other they
  // are cleared, with a log line unless no version was stored at all.
  if (version != cReadableOldVersion && version != cAppVersion) {
    if (version != 0)
      engine::Log::Info("GameSceneManager: saved steps of app version " + std::to_string(version) +
                        " are not read");
    isReadResumeData = false;
    if (resume) resume->Clear();
  }
  // IS_RESUMABLE is 1 after the tutorial or a normal restart, and 0 after a result or a time-limit
  // restart. Steps left behind without it belong to no game that can go on.
  if (PlayerPrefs::GetInt(PrefKeys::IS_RESUMABLE, 0) != 1) {
    isReadResumeData = false;
    if (resume) resume->Clear();
  } else if (PlayerPrefs::RecoveredWithLosses() && !ResumeManager::NewestStepIsWhole()) {
    // Read back out of a damaged store, the saved game lost a part: a board without its stock
    // or its score is no game to resume. The best scores and the rest stay.
    engine::Log::Warning(
        "GameSceneManager: the saved game lost part of its last step with the damaged store; "
        "it is not resumed");
    isReadResumeData = false;
    if (resume) resume->Clear();
  }
  // Coming from another version counts as having done the tutorial. This has to precede the next
  // line, which would otherwise throw away that player's saved steps.
  if (version > 0 && version != cAppVersion) SetIsTutorialFinished(true);
  if (!isTutorialFinished() && resume) resume->Clear();

  // Read before it is set, so the member tells whether an earlier launch had already stored the
  // flag.
  isRankingImplemented_ = PlayerPrefs::GetInt(IS_RANKING_IMPLEMENTED_KEY, 0) == 1;
  PlayerPrefs::SetInt(IS_RANKING_IMPLEMENTED_KEY, 1);
  // The first launch's tutorial is a game from the launch on; its numbers follow from its seed.
  if (isFirstLaunch_)
    if (auto* recorder = GameRecorder::InstanceOrNull())
      recorder->BeginGame(false, GameRecord::EStart::firstLaunch);
}

void GameSceneManager::Start() {
  scoreText_ = findComponent<engine::Text>("ScoreText");
  bestText_ = findComponent<engine::Text>("BestText");
  // Both all-time bests are held in memory from here on; updateBestScore_ compares against them
  // and writes them back when they are beaten.
  bestScore = PlayerPrefs::GetInt(BEST_SCORE_KEY);
  bestScoreTimeLimit = PlayerPrefs::GetInt(BEST_SCORE_TIME_LIMIT_KEY);
  currScore = 0;
  isBestScoreUpdated = false;
  if (scoreText_) scoreText_->text = std::to_string(currScore);
  if (bestText_) bestText_->text = std::to_string(bestScore);

  gamePanel_ = findComponent<PN::Scene::SimpleSceneObjectController>("Game");
  resultPanel_ = findComponent<PN::Scene::SimpleSceneObjectController>("Result");
  menuPanel_ = findComponent<PN::Scene::SlideInSceneObjController>("Menu");
  dustbinMenuPanel_ = findComponent<PN::Scene::SlideInSceneObjController>("DustbinMenu");
  if (gamePanel_) gamePanel_->Init(true, true);
  if (menuPanel_) menuPanel_->Init(false, false);
  if (dustbinMenuPanel_) dustbinMenuPanel_->Init(false, false);
  if (resultPanel_) resultPanel_->Init(false, false);
  // Replaces the 0 set in Awake, so the flow begins with updateLaunch_, which chooses between
  // tutorial, stored game and title.
  nextState = eStateLaunch;

  // Labels are substituted before the tag processor exists, so they keep any
  // placeholder as written; every later lookup fills them.
  auto& texts = PN::Translate::TranslateManager::Instance();
  texts.Read(PN::Translate::TranslateManager::cTablePath);
  texts.ApplyAllUIText();
  texts.SetTagProcessor(
      std::make_shared<PN::Translate::TagProcessor>(std::to_string(RecieveRankingSpan / 3600)));
}

bool GameSceneManager::isTutorialFinished() const {
  return PlayerPrefs::GetInt(IS_TUTORIAL_FINISHED_KEY, 0) != 0;
}

void GameSceneManager::SetIsTutorialFinished(bool finished) {
  PlayerPrefs::SetInt(IS_TUTORIAL_FINISHED_KEY, finished ? 1 : 0);
}

// --- the frame step ---------------------------------------------------------------------------

void GameSceneManager::Update() {
  // While the quit question is open only its own close leaves it: a state asked for meanwhile
  // (the result after the finished banner, say) is the one the question returns to.
  if (quitQuestionOpen_ && nextState != eStateConfirmQuit) {
    // Example: the question opens during play, so prevStateForDialog is eStateGame. If
    // goToResultImpl_ then sets nextState to eStateResult, this line moves that request into
    // prevStateForDialog, and closing the question leads to the result instead of back into play.
    prevStateForDialog = nextState;
    nextState = eStateConfirmQuit;
  }
  // Entering comes before the switch, so a state gets its entry work and its first step in the
  // same frame.
  if (PN::Scene::StateClock::Step(state, nextState, stateCounter, stateTimer,
                                  engine::Time::DeltaTime()))
    enterState_();
  switch (state) {
    case eStateIntroduction:
      updateIntroduction_();
      break;
    case eStateGame:
      updateGame_();
      break;
    case eStateMenuFadeOut:
      returnToPlayWhen_(!menuPanel_ || menuPanel_->IsStateIdle());
      break;
    case eStateDustbinMenuFadeOut:
      returnToPlayWhen_(!dustbinMenuPanel_ || dustbinMenuPanel_->IsStateIdle());
      break;
    case eStateResultFadeOut:
      returnToPlayWhen_(!resultPanel_ || resultPanel_->IsStateIdle());
      break;
    case eStateThrowAwayAccepted:
      updateThrowAwayAccepted_();
      break;
    case eStateBackStepAccepted:
      updateBackStepAccepted_();
      break;
    case eStateLaunch:
      updateLaunch_();
      break;
    default:
      break;
  }
  updateBackKey_();
}

// eStateGame is also entered after menus, the quit question and back steps. isReadResumeData
// limits the reading of the stored game to the first entry; without it, each return to play would
// load the saved step again.
void GameSceneManager::enterState_() {
  if (state == eStateGame) {
    if (!isReadResumeData) return;
    if (auto* resume = ResumeManager::Instance()) {
      // The step has to be read first, since the recorder is told the index the manager stands at
      // afterwards.
      resume->ReadLatest();
      if (auto* recorder = GameRecorder::InstanceOrNull())
        recorder->Resumed(resume->CurrStepIndex());
    }
    // The count picks an entry of cBackSteps and a text id, so a stored value outside 0 to
    // cMaxUsingBackStep is pulled into range and logged.
    const int stored = PlayerPrefs::GetInt(NUM_USING_BACK_STEP_COUNT_KEY, 0);
    numUsingBackStepCount = std::clamp(stored, 0, cMaxUsingBackStep);
    if (numUsingBackStepCount != stored)
      engine::Log::Warning("GameSceneManager: numUsingBackStepCount holds " +
                           std::to_string(stored) + ", read as " +
                           std::to_string(numUsingBackStepCount));
    isReadResumeData = false;
  } else if (state == eStateResult) {
    // An ended game leaves no steps behind, so a later launch cannot take it up again.
    if (auto* resume = ResumeManager::Instance()) resume->Clear();
    ++gamesFinished_;
  }
}

// Tells the engine when Update has to run next. Each case repeats the test its state's step makes;
// a new condition in a step needs its counterpart here, or it may go unnoticed until something
// else causes a frame.
engine::Due GameSceneManager::UpdateDue() const {
  using engine::Due;
  // Either a state change is waiting, or the quit question has still to pull the flow into
  // eStateConfirmQuit at the head of Update.
  if (nextState != state || (quitQuestionOpen_ && state != eStateConfirmQuit)) return Due::Now();
  if (backKeyDown_ || quitAsked_) return Due::Now();  // taken at the next frame step
  const auto idle = [](const auto& panel) { return !panel || panel->IsStateIdle(); };
  switch (state) {
    case eStateIntroduction: {
      const auto* tutorial = IntrodcutionManager::InstanceOrNull();
      // A missing tutorial counts as finished, as in updateIntroduction_, which then moves on to
      // the game at once.
      return (tutorial && !tutorial->IsFinished() && !bestScoreBehind_()) ? Due::Never()
                                                                          : Due::Now();
    }
    case eStateGame: {
      if (bestScoreBehind_()) return Due::Now();
      // In a time-limit game the dustbin is not looked at, just as updateGame_ skips it; besides
      // the score and the week, the end of the bar is what matters.
      if (isTimeLimit_) return timeBar && timeBar->IsFinished() ? Due::Now() : Due::Never();
      const auto* dustbin = DustbinFieldController::InstanceOrNull();
      if (!dustbin) return Due::Never();
      // The two differ exactly when updateGame_ would call Appear or Disappear.
      if (dustbin->IsAppearable() != dustbin->isAppearing()) return Due::Now();
      // The drops suffice, yet the dustbin may not appear. No call into this class announces that
      // this has changed, so it is asked again after cNetworkCheckSec.
      const bool waitsForNetwork = !dustbin->isAppearing() && dustbin->HasEnoughDrops();
      return waitsForNetwork ? Due::After(cNetworkCheckSec) : Due::Never();
    }
    case eStateMenuFadeOut:
      return idle(menuPanel_) ? Due::Now() : Due::Never();
    case eStateDustbinMenuFadeOut:
      return idle(dustbinMenuPanel_) ? Due::Now() : Due::Never();
    case eStateResultFadeOut:
      return idle(resultPanel_) ? Due::Now() : Due::Never();
    case eStateThrowAwayAccepted:
    case eStateBackStepAccepted:
      // AcceptThrowAway and AcceptBackSteps raise isRequestReward; until then the steps of these
      // states return at once.
      return isRequestReward ? Due::Now() : Due::Never();
    default:
      // The other states act on entering, on the back key (input) or on calls from the panels.
      return Due::Never();
  }
}

// True when updateBestScore_ would find something to bring up to date: the board's score has moved
// on, the label shows another number, or a new week has begun. With 130 on the board and currScore
// at 120 a step is due. It changes nothing itself, so UpdateDue can call it.
bool GameSceneManager::bestScoreBehind_() const {
  const auto* board = MainFieldController::InstanceOrNull();
  if (board && board->Score() != currScore) return true;
  if (scoreText_ && scoreText_->text != std::to_string(currScore)) return true;
  return PlayerPrefs::GetInt(PrefKeys::WEEK_BEST_WEEK_KEY) < CalcWeekId();
}

void GameSceneManager::updateLaunch_() {
  // The choice is made on the state's first step alone; later steps must not start the tutorial or
  // leave the title again.
  if (stateCounter != 0) return;
  auto* title = TitleSceneManager::Instance();
  auto* tutorial = IntrodcutionManager::InstanceOrNull();
  if (isFirstLaunch_) {
    if (tutorial) tutorial->StartIntroduction();
    if (title) title->Exit(false);
    applyModeLayout_();
    nextState = eStateIntroduction;
    return;
  }
  // From here on it is not a first launch, so the tutorial's object is switched off before either
  // a stored game or the title comes up.
  if (tutorial) tutorial->gameObject()->SetActive(false);
  // Saved steps this build cannot read were cleared at creation: there is no game to resume.
  if (PlayerPrefs::GetInt(PrefKeys::IS_RESUMABLE, 0) == 1 && isReadResumeData) {
    // A resumed game is always a normal one.
    if (title) title->Exit(false);
    applyModeLayout_();
    // The stored game is not read here: isReadResumeData is still true, and enterState_ does the
    // reading when eStateGame is entered.
    nextState = eStateGame;
  } else {
    nextState = eStateTitle;
    if (auto* recorder = GameRecorder::InstanceOrNull()) recorder->LaunchedWithoutGame();
  }
}

// The tutorial's play already scores, hence the best-score update before the test. Without a
// tutorial object the flow goes straight on to the game.
void GameSceneManager::updateIntroduction_() {
  updateBestScore_();
  auto* tutorial = IntrodcutionManager::InstanceOrNull();
  if (tutorial && !tutorial->IsFinished()) return;
  // Must be false before eStateGame is entered, or enterState_ would load a stored step over the
  // game the tutorial has just led into.
  isReadResumeData = false;
  PlayerPrefs::SetInt(IS_FIRST_KEY, 1);
  isFirstLaunch_ = false;
  nextState = eStateGame;
  // The tutorial's game carries on as a normal one, so it may be resumed from now on.
  PlayerPrefs::SetInt(PrefKeys::IS_RESUMABLE, 1);
}

void GameSceneManager::updateGame_() {
  if (!isTimeLimit_) {
    if (auto* dustbin = DustbinFieldController::InstanceOrNull()) {
      const bool appearable = dustbin->IsAppearable();
      // This runs on every step of play, so Appear and Disappear are called only when the wanted
      // and the actual state differ.
      if (appearable && !dustbin->isAppearing()) dustbin->Appear();
      if (!appearable && dustbin->isAppearing()) dustbin->Disappear();
    }
  } else if (timeBar && timeBar->IsFinished()) {
    if (auto* finished = FinishedSceneManager::Instance()) finished->StartFinished();
    nextState = eStateFinished;
  }
  // Comes after the end-of-time test without being skipped by it, so points made up to the last
  // step still reach the score and the bests.
  updateBestScore_();
}

// Play and the board's idle state both wait for the panel to come to rest. The callers pass true
// for a missing panel, which keeps the flow from hanging in a fade-out state.
void GameSceneManager::returnToPlayWhen_(bool panel_idle) {
  if (!panel_idle) return;
  nextState = eStateGame;
  if (auto* board = MainFieldController::Instance()) board->GoToIdle();
}

// Only notes the key. updateBackKey_ acts on it at the end of the frame step, after the current
// state has had its say over nextState.
bool GameSceneManager::OnKeyDown(const engine::KeyEventData& e) {
  if (e.key != engine::KeyCode::Escape || !e.plain()) return false;
  backKeyDown_ = true;
  return true;
}

void GameSceneManager::AskToQuit() { quitAsked_ = true; }

void GameSceneManager::updateBackKey_() {
  // Both flags are taken and cleared together, whatever follows, so a press that has no effect now
  // does not open or close the question in a later frame.
  const bool back = std::exchange(backKeyDown_, false);
  const bool quit = std::exchange(quitAsked_, false);
  if (!back && !quit) return;
  if (state == eStateConfirmQuit) {
    // With the question already open, back means no and closes it, while a second request to quit
    // changes nothing.
    if (back) BackToTheGameFromDialog();
    return;
  }
  playClick_();
  if (auto* dialog = DialogSceneManager::Instance()) dialog->EnterConfirmQuit();
  // The question returns to where the flow was going: a state asked for in this very frame (a
  // throw-away or back steps applied, a panel gone idle) is not lost under it.
  prevStateForDialog = nextState;
  nextState = eStateConfirmQuit;
  // Stays set until the dialog has finished closing, not merely until the answer; all that time
  // Update holds the flow in eStateConfirmQuit.
  quitQuestionOpen_ = true;
  // The back-step offer's bar does not run out, answering it no, while the player reads the
  // quit question: it waits and goes on once the question has closed.
  if (auto* offer = ProgressBarCommonDialog::InstanceOrNull(); offer && offer->IsBarRunning()) {
    offer->StopBar();
    offerHeldByQuitQuestion_ = true;
  }
}

void GameSceneManager::BackToTheGameFromDialog() {
  playClick_();
  if (auto* dialog = DialogSceneManager::Instance()) {
    // Dialog, panel and block callbacks may run after this object is gone, so they hold a Ref and
    // test it instead of capturing this.
    engine::Ref<GameSceneManager> self(this);
    dialog->Exit([self] {
      if (!self) return;
      // The flag has to be down by the time Update next runs, or the state restored below would be
      // caught and sent back to eStateConfirmQuit.
      self->quitQuestionOpen_ = false;
      self->nextState = self->prevStateForDialog;
      if (std::exchange(self->offerHeldByQuitQuestion_, false))
        if (auto* offer = ProgressBarCommonDialog::InstanceOrNull()) offer->ContinueBar();
    });
  }
}

// One request, answered by state: the title starts the mode last chosen, a result panel at rest
// tries again, and a game under way is restarted after a yes/no question. In any other state the
// request is dropped.
void GameSceneManager::NewGame() {
  switch (state) {
    case eStateTitle:
      if (auto* title = TitleSceneManager::Instance())
        isTimeLimit_ ? title->GoToTimeLimitMode() : title->GoToNormalMode();
      return;
    case eStateResult:
      if (!resultPanel_ || resultPanel_->IsStateIdle()) TryAgain();
      return;
    case eStateGame:
    case eStateMenu:
      break;
    default:
      return;
  }
  // A question of the board's (the dustbin's) is answered first, and a full board is the end.
  if (state == eStateMenu && !(menuPanel_ && menuPanel_->IsFinishSlideIn())) return;
  if (auto* board = MainFieldController::InstanceOrNull(); board && board->IsFull()) return;
  auto* dialog = CommonDialogManager::Instance();
  if (!dialog) return;
  engine::Ref<GameSceneManager> self(this);
  dialog->SetDialog(
      PN::Translate::TranslateManager::Instance().GetText(std::string(cRestartQuestionId)),
      [self] {
        if (auto* d = CommonDialogManager::Instance()) d->ExitDialog();
        // Only a game still under way restarts: the answer may come after it ended.
        if (self && (self->state == eStateGame || self->state == eStateMenu)) self->Restart();
      },
      [] {
        if (auto* d = CommonDialogManager::Instance()) d->ExitDialog();
      });
  dialog->EnterYesNoDialog();
}

// --- starting games -----------------------------------------------------------------------------

void GameSceneManager::playClick_() {
  if (auto* sound = PN::Audio::SoundManager::Instance()) sound->PlaySe("click");
}

// Shared by Restart and TryAgain. isTimeLimit_ must already hold the new game's mode, since the
// recorder, the best label and the layout all go by it.
void GameSceneManager::resetParams_() {
  playClick_();
  // A new game and its record: its seed is set before its first number is drawn.
  if (auto* recorder = GameRecorder::InstanceOrNull())
    recorder->BeginGame(isTimeLimit_, GameRecord::EStart::newGame);
  // The board first: the stock's new numbers (its primes) are chosen against the empty board.
  if (auto* board = MainFieldController::Instance()) board->Ready();
  if (auto* keep = KeepFieldController::Instance()) keep->ResetParams();
  if (auto* stock = StockFieldController::Instance()) {
    stock->ResetParams();
    stock->FillStocksImidiately();
  }
  if (scoreText_) scoreText_->text = "0";
  currScore = 0;
  isBestScoreUpdated = false;
  numUsingBackStepCount = 0;
  // The stored count is reset along with the member, because enterState_ reads it back when a game
  // is resumed; a new game would otherwise start with the last one's offers used up.
  PlayerPrefs::SetInt(NUM_USING_BACK_STEP_COUNT_KEY, 0);
  MFSlotController::ClearDropCounter();
  if (auto* dustbin = DustbinFieldController::Instance()) dustbin->ResetParams();
  // Drops the previous game's steps, so neither a resume nor a back step can lead into it.
  if (auto* resume = ResumeManager::Instance()) resume->Clear();
  showBest_();
  applyModeLayout_();
}

// Sets positions and visibility outright from isTimeLimit_ instead of toggling them, so it can be
// called at launch and for each new game, whichever mode came before.
void GameSceneManager::applyModeLayout_() {
  const float boardY = isTimeLimit_ ? cBoardYTimeLimit : cBoardYNormal;
  const float fieldsY = isTimeLimit_ ? cFieldsYTimeLimit : cFieldsYNormal;
  // Changes the height alone and keeps the other coordinates. A component that is not there is
  // skipped.
  auto place = [](engine::Component* c, float y) {
    if (!c) return;
    engine::Vec3 p = c->transform()->localPosition();
    p.y = y;
    c->transform()->SetLocalPosition(p);
  };
  place(MainFieldController::InstanceOrNull(), boardY);
  place(KeepFieldController::InstanceOrNull(), fieldsY);
  place(StockFieldController::InstanceOrNull(), fieldsY);
  if (timeBar) timeBar->gameObject()->SetActive(isTimeLimit_);
  if (timeLimitBackground) timeLimitBackground->SetActive(isTimeLimit_);
  // The menu does not stop a time-limit game's clock, and says so.
  if (menuClockNote) menuClockNote->SetActive(isTimeLimit_);
}

void GameSceneManager::startCountDown_() {
  if (timeBar) timeBar->ResetTimer();
  if (auto* countDown = CountDownSceneManager::Instance()) countDown->StartCountDown();
}

// Also reached from eStateGame through NewGame, with the menu closed. It takes the same road
// either way: eStateMenuFadeOut waits until the menu panel is idle and then returns to play.
void GameSceneManager::Restart() {
  resetParams_();
  // Time-limit games are not resumable, which is why updateLaunch_ can treat a stored game as a
  // normal one.
  PlayerPrefs::SetInt(PrefKeys::IS_RESUMABLE, isTimeLimit_ ? 0 : 1);
  if (menuPanel_) menuPanel_->SlideOut();
  nextState = eStateMenuFadeOut;
  engine::Log::Info(std::string("Restart time limit : ") + (isTimeLimit_ ? "True" : "False"));
  if (isTimeLimit_) startCountDown_();
}

// Two things follow the fade separately: its completion raises triedAgain, while
// eStateResultFadeOut watches the panel and returns to play once it is idle.
void GameSceneManager::TryAgain() {
  resetParams_();
  if (resultPanel_) {
    engine::Ref<GameSceneManager> self(this);
    resultPanel_->FadeOut().OnComplete([self] {
      if (self) self->afterTryAgainFadedOut_();
    });
  }
  nextState = eStateResultFadeOut;
  if (isTimeLimit_) startCountDown_();
}

void GameSceneManager::afterTryAgainFadedOut_() {
  // The review prompt counts one more game and, in normal mode, asks for a review when its
  // time has come.
  events.triedAgain.Raise(isTimeLimit_);
}

void GameSceneManager::GoToTitle() {
  playClick_();
  nextState = eStateTitle;
  if (auto* title = TitleSceneManager::Instance()) {
    // The result panel is switched off from the title's callback, not here, so it stays up until
    // the title calls back.
    engine::Ref<PN::Scene::SimpleSceneObjectController> result = resultPanel_;
    title->Enter([result] {
      if (result) result->SetEnable(false, false);
    });
  }
}

// --- menus and dialogs -------------------------------------------------------------------------

void GameSceneManager::GoToMenu() {
  nextState = eStateMenu;
  if (menuPanel_) menuPanel_->SlideIn();
}

void GameSceneManager::BackToTheGame() {
  playClick_();
  if (menuPanel_) menuPanel_->SlideOut();
  nextState = eStateMenuFadeOut;
}

// Shares eStateMenu with the pause menu. What tells them apart is whether menuPanel_ has slid in,
// which NewGame tests.
void GameSceneManager::GoToDustbinMenu() { nextState = eStateMenu; }

void GameSceneManager::closeCommonDialog_() {
  if (auto* dialog = CommonDialogManager::Instance()) dialog->ExitDialog();
}

// Only raises the request; the block is removed in the step of eStateThrowAwayAccepted, which
// lowers the flag first so that the work is done once.
void GameSceneManager::AcceptThrowAway() {
  isRequestReward = true;
  nextState = eStateThrowAwayAccepted;
}

void GameSceneManager::updateThrowAwayAccepted_() {
  if (!isRequestReward) return;
  isRequestReward = false;
  if (BlockController* block = BlockController::blockInDustbin.Get())
    engine::Destroy(block->gameObject());
  // Cleared before the next call, which would otherwise take its other branch and send the block
  // just destroyed back from the dustbin.
  BlockController::blockInDustbin = nullptr;
  BackToTheGameFromDustbinMenu();
  if (auto* dustbin = DustbinFieldController::Instance()) {
    dustbin->Disappear();
    dustbin->ChangeToNextDustbinCount();
  }
  if (auto* stock = StockFieldController::Instance()) stock->FillStocks();
  // Asked for after the dustbin and the stock have changed, so that the request follows the whole
  // throw-away.
  if (auto* resume = ResumeManager::Instance()) resume->RequestUpdate();
  closeCommonDialog_();
}

// Serves both answers. If a block is still in the dustbin it goes back, and the dialog closes when
// it has arrived; after a throw-away there is none, and the dialog closes at once.
void GameSceneManager::BackToTheGameFromDustbinMenu() {
  playClick_();
  if (BlockController* block = BlockController::blockInDustbin.Get()) {
    engine::Ref<GameSceneManager> self(this);
    block->BackFromDustbin([self] {
      if (self) self->closeCommonDialog_();
    });
    BlockController::blockInDustbin = nullptr;
  } else {
    closeCommonDialog_();
  }
  nextState = eStateDustbinMenuFadeOut;
}

// --- the end of a game ------------------------------------------------------------------------

void GameSceneManager::GoToResult() {
  engine::Log::Info("GoToResult:" + std::to_string(numUsingBackStepCount));
  // Back steps are offered at counts 0 and 1 of a normal game; from 2 on, and in a time-limit
  // game, the result follows directly.
  if (numUsingBackStepCount > 1 || isTimeLimit_) {
    goToResultImpl_();
    return;
  }
  auto* offer = ProgressBarCommonDialog::Instance();
  if (!offer) {
    goToResultImpl_();
    return;
  }
  // Each offer has its own text: count 0 uses cBackStepOfferTextId itself, count 1 the id after
  // it.
  const std::string message = PN::Translate::TranslateManager::Instance().GetText(
      std::to_string(cBackStepOfferTextId + numUsingBackStepCount));
  engine::Ref<GameSceneManager> self(this);
  offer->SetDialog(
      message,
      [self] {
        if (self) self->AcceptBackSteps();
      },
      [self] {
        engine::Log::Info("ProgressBarCommonDialog.Instance.ExitDialog()");
        if (auto* dialog = ProgressBarCommonDialog::Instance()) dialog->ExitDialog();
        if (self) self->goToResultImpl_();
      });
  offer->EnterYesNoDialog();
  if (quitQuestionOpen_) {  // the game ended behind the quit question: the offer waits for it
    offer->StopBar();
    offerHeldByQuitQuestion_ = true;
  }
}

void GameSceneManager::goToResultImpl_() {
  nextState = eStateResult;
  // Cleared as soon as the result is certain, ahead of the steps, which go when eStateResult is
  // entered.
  PlayerPrefs::SetInt(PrefKeys::IS_RESUMABLE, 0);
  // Read from the board once more, as points may have come since the last updateBestScore_; the
  // recorder, the ranking and the labels below all use this value.
  if (auto* board = MainFieldController::InstanceOrNull()) currScore = board->Score();
  // The game's record goes with its score to the ranking, which sends both.
  std::string record;
  if (auto* recorder = GameRecorder::InstanceOrNull()) {
    // Must come before LastRecord, which is to return the record of the game that ends here. In a
    // replay, or with no finished record, the score goes to the ranking with an empty one.
    recorder->EndGame(currScore, CalcWeekId());
    if (!recorder->Replaying() && !recorder->LastRecord().empty())
      record = Base64::Encode(recorder->LastRecord());
  }
  if (auto* ranking = RankingSceneManager::Instance())
    ranking->SetScore(isTimeLimit_, currScore, record);
  fillResultLabels_();
  if (resultPanel_) resultPanel_->FadeIn();
}

// The bar is stopped first, since running out would answer the offer with no after the player has
// said yes.
void GameSceneManager::AcceptBackSteps() {
  if (auto* offer = ProgressBarCommonDialog::Instance()) offer->StopBar();
  isRequestReward = true;
  nextState = eStateBackStepAccepted;
}

void GameSceneManager::updateBackStepAccepted_() {
  if (!isRequestReward) return;
  isRequestReward = false;
  if (auto* offer = ProgressBarCommonDialog::Instance()) offer->ExitDialog();
  // The count is used as it stood before this offer, since goBackStep_ raises it afterwards: the
  // first offer takes cBackSteps[0]. The clamp keeps the index within the table.
  goBackStep_(cBackSteps[std::clamp(numUsingBackStepCount, 0, cMaxUsingBackStep - 1)]);
  nextState = eStateGame;
}

void GameSceneManager::goBackStep_(int num_back_steps) {
  if (auto* resume = ResumeManager::Instance()) {
    // The older step is loaded before the update is requested, so the request concerns the game as
    // it stands after going back.
    resume->ReadOldData(num_back_steps);
    resume->RequestUpdate();
  }
  if (auto* dialog = CommonDialogManager::Instance()) {
    // Set before ExitDialog, which is to call it. Dragging and dropping come back only when the
    // dialog has closed, so no block can be moved beneath it.
    dialog->SetExitCompleteCallback([] {
      if (auto* stock = StockFieldController::Instance()) stock->SetDraggable(true);
      if (auto* board = MainFieldController::Instance()) {
        board->SetDroppable(true);
        board->GoToIdle();
      }
    });
    dialog->ExitDialog();
  }
  ++numUsingBackStepCount;
  engine::Log::Info("numUsingBackStepCount++: " + std::to_string(numUsingBackStepCount));
  // Stored at once, so closing and resuming the game does not give a used offer back.
  PlayerPrefs::SetInt(NUM_USING_BACK_STEP_COUNT_KEY, numUsingBackStepCount);
}

// --- timer --------------------------------------------------------------------------------------

void GameSceneManager::PauseTimer() {
  // Does nothing in a normal game, like ResumeTimer below, so callers need not know the mode.
  if (isTimeLimit_ && timeBar) timeBar->PauseTimer();
}

void GameSceneManager::ResumeTimer() {
  if (isTimeLimit_ && timeBar) timeBar->ResumeTimer();
}

void GameSceneManager::StartTimer() {
  if (timeBar) timeBar->StartTimer();
}

// --- scores -----------------------------------------------------------------------------------

int GameSceneManager::CalcWeekId() const { return WeekId::Current(); }

void GameSceneManager::updateBestScore_() {
  if (auto* board = MainFieldController::InstanceOrNull()) currScore = board->Score();
  if (scoreText_) scoreText_->text = std::to_string(currScore);

  const int week = CalcWeekId();
  // A new week sets both weekly bests to 0 and clears the ranking's sent and reserved scores. The
  // comparisons below then run against 0: with a weekly best of 900 and a score of 500, the new
  // week starts at 500. If the clock goes back to an earlier week, nothing is reset.
  if (PlayerPrefs::GetInt(PrefKeys::WEEK_BEST_WEEK_KEY) < week) {
    PlayerPrefs::SetInt(PrefKeys::WEEK_BEST_WEEK_KEY, week);
    if (auto* ranking = RankingSceneManager::Instance()) {
      ranking->ClearSendedScore();
      ranking->ClearReservedSendedScore();
    }
    PlayerPrefs::SetInt(PrefKeys::WEEK_BEST_KEY, 0);
    PlayerPrefs::SetInt(PrefKeys::WEEK_TIME_LIMIT_BEST_KEY, 0);
  }

  if (isTimeLimit_) {
    // Equalling the best is not a new best. Once set, isBestScoreUpdated stays true for the rest
    // of the game, until resetParams_ clears it.
    if (bestScoreTimeLimit < currScore) {
      isBestScoreUpdated = true;
      bestScoreTimeLimit = currScore;
      if (bestText_) bestText_->text = std::to_string(bestScoreTimeLimit);
      PlayerPrefs::SetInt(BEST_SCORE_TIME_LIMIT_KEY, bestScoreTimeLimit);
    }
    if (PlayerPrefs::GetInt(PrefKeys::WEEK_TIME_LIMIT_BEST_KEY) < currScore)
      PlayerPrefs::SetInt(PrefKeys::WEEK_TIME_LIMIT_BEST_KEY, currScore);
  } else {
    if (bestScore < currScore) {
      isBestScoreUpdated = true;
      bestScore = currScore;
      if (bestText_) bestText_->text = std::to_string(bestScore);
      PlayerPrefs::SetInt(BEST_SCORE_KEY, bestScore);
      PlayerPrefs::SetInt(BEST_SCORE_V1_3_KEY, bestScore);
    }
    // Compared apart from the all-time best: with an all-time best of 1000, a weekly best of 200
    // and a score of 300, only the weekly one moves.
    if (PlayerPrefs::GetInt(PrefKeys::WEEK_BEST_KEY) < currScore)
      PlayerPrefs::SetInt(PrefKeys::WEEK_BEST_KEY, currScore);
  }
}

// Needed when a game starts, perhaps in the other mode, because updateBestScore_ rewrites this
// label only when a best is beaten.
void GameSceneManager::showBest_() {
  if (bestText_) bestText_->text = std::to_string(isTimeLimit_ ? bestScoreTimeLimit : bestScore);
}

// Call it once currScore and isBestScoreUpdated are final: caption, rank and effect are all taken
// from them here. Labels the scene lacks are skipped.
void GameSceneManager::fillResultLabels_() {
  // In the player's language, as every other text of the screen.
  auto& texts = PN::Translate::TranslateManager::Instance();
  if (auto* label = findComponent<engine::Text>("ResultScoreLabel"))
    label->text = texts.GetText(isBestScoreUpdated ? cNewBestCaptionId : cScoreCaptionId);
  if (resultModeText)
    resultModeText->text =
        "- " + texts.GetText(isTimeLimit_ ? cTimeLimitModeNameId : cNormalModeNameId) + " -";
  if (auto* score = findComponent<engine::Text>("ResultScoreText"))
    score->text = std::to_string(currScore);
  if (auto* rank = findComponent<engine::Text>("ResultRankText"))
    rank->text = getRankName(currScore);
  if (resultBestText) {
    const int best = isTimeLimit_ ? bestScoreTimeLimit : bestScore;
    resultBestText->text = texts.GetText(cBestCaptionId) + "  " + std::to_string(best);
  }
  if (newBestEffect) newBestEffect->SetActive(isBestScoreUpdated);
}

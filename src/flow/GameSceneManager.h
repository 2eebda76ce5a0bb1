// Drives the game from launch to quit: decides at launch between the
// tutorial, a resumed game and the title; owns the mode of the current game
// and lays the board out for it; opens and closes the pause menu, the dustbin
// question, the back-step offer and the quit question; keeps the score, the
// best scores of each mode and of the current week; notices the end of a game
// and shows the result with its rank letter.
//
// It runs a small integer state machine once per frame (the states below);
// other code only requests states through the operations. It takes the back
// key (Escape) after everything on screen has had it: the open panels close
// first; with none open the key asks whether to quit, and closes that question
// again.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Text.h"
#include "pn/collections/Tuple.h"
#include "pn/scene/SingletonBehaviour.h"

class TimeBarController;
namespace PN::Scene {
class SimpleSceneObjectController;
class SlideInSceneObjController;
}  // namespace PN::Scene

class GameSceneManager : public PN::Scene::SingletonBehaviour<GameSceneManager>,
                         public engine::IKeyHandler {
 public:
  enum : int {
    eStateIntroduction = 0,        // the tutorial is running
    eStateGame = 1,                // a game is being played
    eStateResult = 2,              // the result is shown
    eStateMenu = 3,                // the pause menu or the dustbin question is open
    eStateMenuFadeOut = 5,         // waiting for the menu to finish sliding out
    eStateDustbinMenuFadeOut = 6,  // waiting for the dustbin menu to be idle
    eStateResultFadeOut = 7,       // waiting for the result to finish fading out
    eStateConfirmQuit = 11,        // the quit question is open
    eStateThrowAwayAccepted = 12,  // applied once isRequestReward is set
    eStateBackStepAccepted = 13,   // applied once isRequestReward is set
    eStateTitle = 14,              // the title waits for a mode
    eStateLaunch = 15,             // the launch decision
    eStateFinished = 16,           // a time-limit game ran out; the finished banner is shown
  };

  // The app version this build stores, and the one earlier version whose saved steps it reads.
  static constexpr int cAppVersion = 20180105;
  static constexpr int cReadableOldVersion = 20170929;
  // Back-step offers accepted per game, and the steps each goes back.
  static constexpr int cMaxUsingBackStep = 2;
  static constexpr std::array<int, cMaxUsingBackStep> cBackSteps = {10, 5};
  // The offer's text id is this plus the offers already accepted.
  static constexpr int cBackStepOfferTextId = 2300;
  // The result's texts: the caption of the best score under the score, the caption over the
  // score (plain, or a new best), and the mode's name.
  static constexpr std::string_view cBestCaptionId = "1403";
  static constexpr std::string_view cScoreCaptionId = "1401";
  static constexpr std::string_view cNewBestCaptionId = "1402";
  static constexpr std::string_view cNormalModeNameId = "1405";
  static constexpr std::string_view cTimeLimitModeNameId = "1406";
  // The question before a new game replaces one under way (Ctrl+N).
  static constexpr std::string_view cRestartQuestionId = "1304";

  // Preference keys (integers, 0 when absent).
  static constexpr std::string_view APP_VERSION_KEY = "appVersionKey";
  static constexpr std::string_view IS_FIRST_KEY = "isFirst";
  static constexpr std::string_view IS_TUTORIAL_FINISHED_KEY = "isTutorialFinished";
  static constexpr std::string_view IS_RANKING_IMPLEMENTED_KEY = "isRankingImplemented";
  static constexpr std::string_view NUM_USING_BACK_STEP_COUNT_KEY = "numUsingBackStepCount";
  static constexpr std::string_view BEST_SCORE_KEY = "bestScore";
  static constexpr std::string_view BEST_SCORE_V1_3_KEY = "bestScoreV1_3";
  static constexpr std::string_view BEST_SCORE_TIME_LIMIT_KEY = "bestScoreTimeLimit";

  // Layout heights (local y) of the board and of the keep field and stock.
  static constexpr float cBoardYNormal = 360, cFieldsYNormal = -620;
  static constexpr float cBoardYTimeLimit = 200, cFieldsYTimeLimit = -780;

  // A rank name and the lowest score for it; each table is in ascending order of score.
  using RankInfo = PN::Collections::Tuple<std::string, int>;
  static constexpr int cNumRanks = 12;
  using RankTable = std::array<RankInfo, cNumRanks>;

  // Least time between two downloads of the ranking, seconds; its whole hours
  // fill the texts' "#{hour}".
  int RecieveRankingSpan = 10800;

  // What the flow tells the parts above it (the review prompt, say); the scene wires them.
  struct Events {
    // The result has faded out after try again; true for a time-limit game.
    engine::Event<bool> triedAgain;
  };
  Events events;

  // Scene references.
  engine::Ref<TimeBarController> timeBar;
  engine::Ref<engine::GameObject> timeLimitBackground;
  engine::Ref<engine::GameObject> menuClockNote;  // shown in time-limit mode only
  engine::Ref<engine::Text> resultModeText;
  engine::Ref<engine::Text> resultBestText;       // the mode's best, under the score
  engine::Ref<engine::GameObject> newBestEffect;  // switched on for a new best

  // --- the mode and the stored switches --------------------------------------------------------
  bool IsTimeLimit() const { return isTimeLimit_; }
  void SetIsTimeLimit(bool is_time_limit) { isTimeLimit_ = is_time_limit; }
  bool isFirstLaunch() const { return isFirstLaunch_; }
  // Backed by the preference "isTutorialFinished".
  bool isTutorialFinished() const;
  void SetIsTutorialFinished(bool finished);
  bool isRankingImplemented() const { return isRankingImplemented_; }
  int NumUsingBackStepCount() const { return numUsingBackStepCount; }

  // --- operations other parts call --------------------------------------------------------------
  // The board is full and settled, or the finished banner is done: the back-step offer, or the
  // result.
  void GoToResult();
  // The pause button: the pause menu slides in.
  void GoToMenu();
  // The dustbin slot took a block; its question follows.
  void GoToDustbinMenu();
  // The dustbin question's yes and no.
  void AcceptThrowAway();
  void BackToTheGameFromDustbinMenu();
  // The back-step offer's yes.
  void AcceptBackSteps();
  // Around each division chain; act only in time-limit mode.
  void PauseTimer();
  void ResumeTimer();
  // The countdown's end.
  void StartTimer();

  // --- the scene's buttons ------------------------------------------------------------------------
  // A new game in the current mode (title mode buttons, pause menu).
  void Restart();
  // The result's try again and title buttons.
  void TryAgain();
  void GoToTitle();
  // The pause menu's resume button.
  void BackToTheGame();
  // The quit question's no (and the back key while it is open): closes it and returns to the
  // state before it once it has slid out.
  void BackToTheGameFromDialog();

  // --- the desktop's keys -------------------------------------------------------------------
  // Ctrl+Q: the quit question, as the back key opens it, taken at the same point of the frame;
  // nothing while it is open.
  void AskToQuit();
  // Ctrl+N: a new game of the mode last played. On the title or the result it starts at once;
  // while a game is under way (in play or in the pause menu) it asks first, with the pause
  // menu's restart question (text 1304), and restarts on yes. Elsewhere (the tutorial, the
  // end of a game, a panel on its way) it does nothing.
  void NewGame();
  // The back key: taken here and applied at the end of the next frame step.
  bool OnKeyDown(const engine::KeyEventData& e) override;

  // --- scores ----------------------------------------------------------------------------------
  // The current week id: whole weeks since Monday 1 January 2018, local time.
  int CalcWeekId() const;
  // Whether updateBestScore_ has something to change.
  bool bestScoreBehind_() const;
  int GetCurrentScore() const { return currScore; }
  int BestScore() const { return bestScore; }
  void SetBestScore(int score) { bestScore = score; }
  int BestScoreTimeLimit() const { return bestScoreTimeLimit; }
  void SetBestScoreTimeLimit(int score) { bestScoreTimeLimit = score; }
  bool IsBestScoreUpdated() const { return isBestScoreUpdated; }
  // The rank name of the current game's score in its mode (the argument is not consulted).
  std::string getRankName(int score) const;
  static const RankTable& RankInfos(bool is_time_limit);
  static std::string RankNameFor(const RankTable& table, int score);

  int State() const { return state; }
  int NextState() const { return nextState; }
  // The state's name for reports ("game", "result", ...).
  static std::string_view StateName(int state);
  // Results shown since the start of the run.
  int GamesFinished() const { return gamesFinished_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  // A frame when a state is to be entered, or when what the current state
  // waits for has come (the tutorial's end, a panel at rest, the dustbin's
  // turn, the time bar's end, a new score or week); while blocks enough for
  // the dustbin wait for a network, a look every cNetworkCheckSec.
  engine::Due UpdateDue() const override;
  static constexpr double cNetworkCheckSec = 2.0;

 private:
  void enterState_();
  void updateLaunch_();
  void updateIntroduction_();
  void updateGame_();
  void updateBackStepAccepted_();
  void updateThrowAwayAccepted_();
  // States 5, 6 and 7: back to play once `panel_idle`.
  void returnToPlayWhen_(bool panel_idle);
  void updateBackKey_();

  void resetParams_();
  void applyModeLayout_();
  void startCountDown_();
  void goToResultImpl_();
  void goBackStep_(int num_back_steps);
  void updateBestScore_();
  void showBest_();
  void fillResultLabels_();
  // Runs when the result has faded out after try again.
  void afterTryAgainFadedOut_();
  void closeCommonDialog_();
  static void playClick_();

  bool isTimeLimit_ = false;
  bool isFirstLaunch_ = false;
  bool isRankingImplemented_ = false;
  bool isReadResumeData = true;
  int version = 0;  // the app version the previous launch stored
  int numUsingBackStepCount = 0;
  bool isRequestReward = false;

  int state = -1;
  int nextState = 0;
  int stateCounter = 0;
  float stateTimer = 0;                   // seconds
  int prevStateForDialog = eStateGame;    // the state the quit question returns to
  bool quitQuestionOpen_ = false;         // from the back key until the question has slid out
  bool backKeyDown_ = false;              // the back key went down since the last frame step
  bool quitAsked_ = false;                // Ctrl+Q since the last frame step
  bool offerHeldByQuitQuestion_ = false;  // the back-step offer's bar waits for the quit question
  int gamesFinished_ = 0;

  int currScore = 0;
  int bestScore = 0;
  int bestScoreTimeLimit = 0;
  bool isBestScoreUpdated = false;

  engine::Ref<engine::Text> scoreText_;
  engine::Ref<engine::Text> bestText_;
  engine::Ref<PN::Scene::SimpleSceneObjectController> gamePanel_;
  engine::Ref<PN::Scene::SimpleSceneObjectController> resultPanel_;
  engine::Ref<PN::Scene::SlideInSceneObjController> menuPanel_;
  engine::Ref<PN::Scene::SlideInSceneObjController> dustbinMenuPanel_;
};

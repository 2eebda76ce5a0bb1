# The longest tests (whole games, long stretches of full-scene frames, many launches) carry
# the CTest label "slow", so `scripts/test -LE slow` is a quick inner loop; CI and a plain
# `scripts/test` run them all. CTest reads this file after the discovered tests exist.
# The tests here took 40 s or more in the sanitised debug build before the engine's frames got
# cheaper; they are still the longest (whole games, minutes of game time). A name that is
# no test is passed over without a word: rename a test here too (ctest -N -L slow lists them).
set(quolix_slow_tests
  GameFlowE2E.AThreeMinuteGameCountsDownRunsOneEightyRunningSecondsAndShowsTheResult
  GameFlowE2E.ABotPlaysFromTheTutorialAndThenThreeMinuteGames
  GameFlowE2E.PlayingAcrossMidnightIntoMondayClearsTheWeekBestsAtTheFirstScoreUpdate
  GamePlayE2E.BotPlaysWholeGamesFromTheTutorialOnAndReportsEach
  KeyboardPlayE2E.AWholeGameWithKeysOnlyMatchesTheSameMovesAsDragsAfterEveryMove
  KeyboardSoakE2E.MinutesOfRandomPlayKeysOpenNoPanelAndStartNoGameNobodyAskedFor
  GameBot.TwentyGamesWithTheKeysAloneKeepTheRingOnTheBoardAfterEveryMove
  ReducedMotionGame.TheSameSeedPlaysTheSameGamesWithoutParticlesConfettiOrSprings
  ResumeUnderKillE2E.FiftyKillsAtVariedMomentsEachResumeTheLastSettledStep
  GameRecordE2E.BotGamesOfBothModesVerifyToTheScoresTheBotReported
  GameRecordE2E.AGameKilledAndResumedFiftyTimesEndsAsTheSameGamePlayedThrough
  GameRecordE2E.AGameOfEveryKindOfInputReplaysToTheSameFinalState
  VerifyBotGames
  ReplayWindowRun.ReachesTheRecordsEndAtEverySpeedAndDrawCostAtTheSpeedsPace
  AskReview.NeverAskAndRateNowHoldAcrossARestart
  WindowBackground.AMinimisedTimeLimitGameKeepsItsClockAndRunsNoFrames
  WindowBackground.WindowChangesOnScreenNeitherPauseNorResume
  WindowBackground.EveryWayOfGoingAwayPausesOnceAndComingBackResumesOnce
  WindowBackground.WhatThePauseHooksStoreIsOnDiskBeforeTheWindowComesBack)
set_tests_properties(${quolix_slow_tests} PROPERTIES LABELS slow)

// Connects the board to the game flow, and the flow to the services above it: the board and
// the stock raise events and ask a few questions, the game flow (GameSceneManager,
// ResumeManager) answers them, and the flow's own news reaches the review prompt. Neither
// side includes the one above it; this is the one place that knows both.
#pragma once

class DFSlotController;
class GameRecorder;
class GameSceneManager;
class MainFieldController;
class StockFieldController;

namespace scene {

void WireBoardToFlow(MainFieldController& board, StockFieldController& stock);
// The dustbin slot opens the flow's dustbin menu, and its question's answers are the flow's.
void WireDustbinToFlow(DFSlotController& slot);
// Each try again, once the result has faded out, counts one more game for the review prompt
// (AskReviewSceneManager); in normal mode the prompt then slides in when its time has come.
void WireFlowToReviewPrompt(GameSceneManager& flow);
// The keyboard's marks (KeyboardPlayController's cursor and hand, KeyFocusController's ring)
// go into a new game's record where it comes within reach, and a replay puts them back there,
// so the game's next key does in the replay what it did.
void WireRecorderToKeyboard(GameRecorder& recorder);

}  // namespace scene

// Connects the board to the game flow: the board and the stock raise events and ask a few
// questions, and the game flow (GameSceneManager, ResumeManager) answers them. The board
// itself never includes the flow; this is the one place that knows both.
#pragma once

class DFSlotController;
class MainFieldController;
class StockFieldController;

namespace scene {

void WireBoardToFlow(MainFieldController& board, StockFieldController& stock);
// The dustbin slot opens the flow's dustbin menu, and its question's answers are the flow's.
void WireDustbinToFlow(DFSlotController& slot);

}  // namespace scene

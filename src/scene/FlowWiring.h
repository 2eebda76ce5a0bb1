// Connects the board to the game flow: the board and the stock raise events and ask a few
// questions, and the game flow (GameSceneManager, ResumeManager) answers them. The board
// itself never includes the flow; this is the one place that knows both.
#pragma once

class MainFieldController;
class StockFieldController;

namespace scene {

void WireBoardToFlow(MainFieldController& board, StockFieldController& stock);

}  // namespace scene

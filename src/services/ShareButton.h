// The share button: captures the screen into a file in the data folder and,
// once the file is there (or after 121 end-of-frame checks without it),
// hands the score's text, the store page link and the picture to the
// platform's share sheet. The picture of a share is deleted at the next
// click and when the game quits.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

class ShareButton : public engine::Component {
 public:
  // Checks without the file after which the share goes ahead anyway.
  static constexpr int cMaxChecks = 121;

  // The capture's file name in the data folder.
  std::string imageName = "com_pelno_quolix_ss.png";
  // The data folder joined with imageName.
  std::string imagePath() const;

  // Bound to the button: starts a capture-and-share of its own.
  void ClickCallback();

  // The share text for a system language ("ja", "en", ...) and a score.
  static std::string ShareText(std::string_view system_language, int score);

  void OnApplicationQuit() override;

 private:
  engine::Routine captureAndShare_();
  void share_();
};

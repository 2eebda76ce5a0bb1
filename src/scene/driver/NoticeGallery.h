// A review tool for the people who write the texts: on the game scene, shows
// the common dialog's notices one after another, each text of the table that
// a notice shows; closing one opens the next. Built by `--scene notices`; the
// driver's state reports the id shown as "notice".
#pragma once

#include <string>
#include <vector>

#include "engine/core/DebugHooks.h"
#include "engine/scene/Component.h"

namespace scene {

class NoticeGallery : public engine::Component {
 public:
  // The ids the game shows as notices, in the order they are shown here.
  static const std::vector<std::string>& NoticeIds();

  int Shown() const { return shown_; }

  void Awake() override;
  void Update() override;
  // One frame, to open the first notice.
  engine::Due UpdateDue() const override {
    return opened_ ? engine::Due::Never() : engine::Due::Now();
  }

 private:
  void showNext_();

  int shown_ = -1;  // index into NoticeIds(), -1 before the first
  bool opened_ = false;
  engine::DebugHooks::Registration state_;
};

}  // namespace scene

// Input helpers of the maker's library on top of the engine input.
#pragma once

namespace PN::Scene {

class CustomInput {
 public:
  CustomInput() = delete;

  // True in the frame in which the back key (Escape on desktop) is released.
  static bool IsBackKeyUp();
};

}  // namespace PN::Scene

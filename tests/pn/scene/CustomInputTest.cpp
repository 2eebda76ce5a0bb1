/*
 * Checks that the back key reads as up only in the frame whose events hold a release of Escape. A
 * case hands its list of events to Input::BeginFrame, reads CustomInput::IsBackKeyUp, then begins
 * an empty frame in which the answer must be false again. Input is static state shared by the
 * tests, so it is reset both before a case and in TearDown.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <vector>

#include "engine/input/Input.h"
#include "pn/scene/CustomInput.h"
#include "support/TestNames.h"

using engine::Input;
using engine::InputEvent;
using engine::KeyCode;
using PN::Scene::CustomInput;

namespace {

InputEvent key(InputEvent::Type type, KeyCode code) {
  InputEvent e;
  e.type = type;
  e.key = code;
  return e;
}

struct FrameCase {
  const char* name;
  std::vector<InputEvent> events;
  bool backUp;
};
void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class CustomInputBackKey : public ::testing::TestWithParam<FrameCase> {
 protected:
  void TearDown() override { Input::Reset(); }
};

TEST_P(CustomInputBackKey, TrueOnlyInTheFrameEscapeIsReleased) {
  Input::Reset();
  Input::BeginFrame(GetParam().events);
  EXPECT_EQ(CustomInput::IsBackKeyUp(), GetParam().backUp) << GetParam().name;
  // No Reset comes between the two frames, so a release that outlives its own frame fails here.
  Input::BeginFrame({});
  EXPECT_FALSE(CustomInput::IsBackKeyUp()) << GetParam().name << ", next frame";
}

using T = InputEvent::Type;

INSTANTIATE_TEST_SUITE_P(
    CustomInput, CustomInputBackKey,
    ::testing::Values(FrameCase{"no events", {}, false},
                      FrameCase{"escape released", {key(T::KeyUp, KeyCode::Escape)}, true},
                      FrameCase{"escape pressed", {key(T::KeyDown, KeyCode::Escape)}, false},
                      FrameCase{"pressed and released",
                                {key(T::KeyDown, KeyCode::Escape), key(T::KeyUp, KeyCode::Escape)},
                                true},
                      FrameCase{"other key released", {key(T::KeyUp, KeyCode::Return)}, false}),
    test_support::PrintedName());

}  // namespace

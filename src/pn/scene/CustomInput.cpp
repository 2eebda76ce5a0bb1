/*
 * Maps the back action to the release of Escape.
 */
#include "pn/scene/CustomInput.h"

#include "engine/input/Input.h"

namespace PN::Scene {

bool CustomInput::IsBackKeyUp() { return engine::Input::GetKeyUp(engine::KeyCode::Escape); }

}  // namespace PN::Scene

/*
 * Hides both optional pictures before showing the chosen one, so the result does not depend on
 * their state in the scene.
 */
#include "pn/scene/LocalImageSwitch.h"

#include "engine/scene/GameObject.h"
#include "pn/translate/Config.h"

namespace PN::Scene {

void LocalImageSwitch::Start() {
  if (imageJP) imageJP->SetActive(false);
  if (imageGlb) imageGlb->SetActive(false);
  engine::Ref<engine::GameObject>& shown = Config::IsJP() ? imageJP : imageGlb;
  if (shown) shown->SetActive(true);
}

}  // namespace PN::Scene

/*
 * Plays the click sound if one is named and a sound manager exists, then opens the store page
 * either way.
 */
#include "pn/scene/RatingButton.h"

#include "pn/audio/SoundManager.h"
#include "pn/translate/Config.h"
#include "pn/utils/StoreLink.h"

namespace PN::Scene {

void RatingButton::ClickCallback() {
  if (!clickSeName.empty())
    if (auto* sound = PN::Audio::SoundManager::InstanceOrNull())
      sound->PlaySe(sound->GetSeIndex(clickSeName));
  PN::Utils::StoreLink::OpenAppLink(Config::androidAppId);
}

}  // namespace PN::Scene

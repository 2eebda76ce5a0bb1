// Builds the panels of the outside services: the share panel that stands in
// for a system share sheet, the review prompt and the notices panel, with
// their managers, and the buttons that lead to them.
#pragma once

namespace engine {
class GameObject;
}

namespace scene {

// Where the services' buttons go: the notices and rating buttons on the title's content, the
// share button on the result screen. Either may be absent.
struct ServiceButtonPlaces {
  engine::GameObject* title = nullptr;
  engine::GameObject* result = nullptr;
};

// The canvas "ShareCanvas" above every other one with the panel "SharePanel", and the canvas
// "ServiceCanvas" with the panels "AskReviewPanel" and "LicensePanel"; the managers of the
// review prompt and of the notices panel sit on the latter canvas's object. The buttons that
// open them go to `places`.
void BuildServicePanels(const ServiceButtonPlaces& places);

}  // namespace scene

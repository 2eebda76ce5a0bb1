// Builds the panels of the outside services: the share panel that stands in
// for a system share sheet.
#pragma once

namespace scene {

// The share panel on a canvas of its own above every other one.
void BuildSharePanel();

}  // namespace scene

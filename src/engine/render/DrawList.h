// The frame's drawing as data: walks every active canvas (ascending sorting
// order, then scene order) in draw order and records one command per visible
// graphic, then the immediate-mode GUI items on top. Holds no SDL state, so
// two lists can be compared to tell whether a frame changed.
#pragma once

#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/render/DrawCommand.h"

namespace engine {

class Scene;
class Component;
class GameObject;
class Canvas;
class Graphic;
class Image;
class RectTransform;

class DrawList {
 public:
  // Rebuilds the list; reuses its storage, so a steady scene allocates nothing.
  // The screen height places the GUI items, which use a top-left origin;
  // with include_gui false the list holds the canvases' graphics only.
  void Build(Scene& scene, int screen_width, int screen_height, bool include_gui = true);

  const std::vector<DrawCommand>& commands() const { return commands_; }
  // The sprite name or text of a command.
  std::string_view StringOf(const DrawCommand& command) const {
    return std::string_view(strings_).substr(command.stringOffset, command.stringLength);
  }
  void Clear();

  // Same commands with the same strings, in the same order.
  friend bool operator==(const DrawList& a, const DrawList& b) {
    return a.commands_ == b.commands_ && a.strings_ == b.strings_;
  }

 private:
  // What a component's dynamic type is, worked out once per type: a frame
  // then costs one type lookup per component instead of several casts.
  struct Roles {
    bool rect = false, image = false, text = false;
    bool group = false, mask = false, button = false;
  };
  const Roles& rolesOf_(const Component* component);

  struct Tint {
    const Graphic* target;
    Color tint;
  };

  void visit_(GameObject* object, float parent_alpha, bool clipped, ClipRect clip);
  void addImage_(const Image& image, const RectTransform& rect, Color tint, float alpha,
                 bool clipped, const ClipRect& clip);
  void addText_(const Text& text, const RectTransform& rect, Color tint, float alpha, bool clipped,
                const ClipRect& clip);
  void addGui_(int screen_height);
  std::uint32_t addString_(std::string_view s);
  Color tintFor_(const Graphic* graphic) const;

  std::vector<DrawCommand> commands_;
  std::string strings_;
  struct Root {
    int order;
    int index;
    Canvas* canvas;
  };
  std::vector<Root> canvases_;
  std::vector<Tint> tints_;  // buttons on the current path from the canvas
  std::vector<std::pair<const std::type_info*, Roles>> roles_;  // a few dozen types at most
  std::string lastLanguage_;  // the language tag last resolved, and its face
  FontFace lastLanguageFace_ = FontFace::Latin;
};

}  // namespace engine

#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Gui.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// The world-space bounds of a local rectangle under an affine map.
ClipRect worldBounds(const Affine& m, Vec2 centre, Vec2 size) {
  const Vec2 h = size * 0.5f;
  const Vec2 corners[4] = {m.Apply({centre.x - h.x, centre.y - h.y}),
                           m.Apply({centre.x + h.x, centre.y - h.y}),
                           m.Apply({centre.x + h.x, centre.y + h.y}),
                           m.Apply({centre.x - h.x, centre.y + h.y})};
  ClipRect r{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const Vec2& p : corners) {
    r.xMin = std::min(r.xMin, p.x);
    r.yMin = std::min(r.yMin, p.y);
    r.xMax = std::max(r.xMax, p.x);
    r.yMax = std::max(r.yMax, p.y);
  }
  return r;
}

bool invisible(Color c) { return Color::ToByte(c.a) == 0; }

}  // namespace

void DrawList::Clear() {
  commands_.clear();
  strings_.clear();
}

void DrawList::Build(Scene& scene, int screen_width, int screen_height) {
  Clear();
  canvases_.clear();
  tints_.clear();
  int index = 0;
  for (Transform* root : scene.roots()) {
    GameObject* object = root->gameObject();
    ++index;
    if (!object->activeInHierarchy()) continue;
    Canvas* canvas = object->GetComponent<Canvas>();
    if (canvas && canvas->isActiveAndEnabled())
      canvases_.push_back({canvas->sortingOrder, index, canvas});
  }
  std::sort(canvases_.begin(), canvases_.end(), [](const Root& a, const Root& b) {
    return a.order != b.order ? a.order < b.order : a.index < b.index;
  });
  for (const Root& root : canvases_) visit_(root.canvas->gameObject(), 1.0f, false, {});
  (void)screen_width;
  addGui_(screen_height);
}

Color DrawList::tintFor_(const Graphic* graphic) const {
  for (auto it = tints_.rbegin(); it != tints_.rend(); ++it)
    if (it->target == graphic) return it->tint;
  return Color::White();
}

// Pre-order walk: an object's graphics draw before its children, children in
// sibling order. Group alpha and mask clips are carried down the path.
void DrawList::visit_(GameObject* object, float parent_alpha, bool clipped, ClipRect clip) {
  if (!object->activeSelf()) return;
  const RectTransform* rect = nullptr;
  const CanvasGroup* group = nullptr;
  const RectMask* mask = nullptr;
  const Button* button = nullptr;
  for (const auto& owned : object->components()) {
    const Component* c = owned.get();
    if (!rect) rect = dynamic_cast<const RectTransform*>(c);
    if (!group) group = dynamic_cast<const CanvasGroup*>(c);
    if (!mask) mask = dynamic_cast<const RectMask*>(c);
    if (!button) button = dynamic_cast<const Button*>(c);
  }

  float alpha = parent_alpha;
  if (group && group->enabled())
    alpha = group->ignoreParentGroups ? group->alpha : parent_alpha * group->alpha;

  const size_t tintsBefore = tints_.size();
  if (button && button->enabled())
    if (const Graphic* target = button->targetGraphic.Get())
      tints_.push_back({target, button->CurrentTint()});

  if (rect && !(clipped && clip.IsEmpty())) {
    for (const auto& owned : object->components()) {
      const auto* graphic = dynamic_cast<const Graphic*>(owned.get());
      if (!graphic || !graphic->enabled() || !graphic->Draws()) continue;
      const Color tint = tintFor_(graphic);
      if (const auto* image = dynamic_cast<const Image*>(graphic))
        addImage_(*image, *rect, tint, alpha, clipped, clip);
      else if (const auto* text = dynamic_cast<const Text*>(graphic))
        addText_(*text, *rect, tint, alpha, clipped, clip);
    }
  }

  if (mask && mask->enabled() && rect) {
    const ClipRect own = worldBounds(object->transform()->WorldMatrix(), rect->StretchCentre(),
                                     rect->Size());
    clip = clipped ? clip.Intersect(own) : own;
    clipped = true;
  }
  for (Transform* child : object->transform()->children())
    visit_(child->gameObject(), alpha, clipped, clip);
  tints_.resize(tintsBefore);
}

void DrawList::addImage_(const Image& image, const RectTransform& rect, Color tint, float alpha,
                         bool clipped, const ClipRect& clip) {
  DrawCommand cmd;
  cmd.size = rect.Size();
  if (!(cmd.size.x > 0 && cmd.size.y > 0)) return;
  cmd.color = image.color * tint;
  cmd.color.a *= alpha;
  if (invisible(cmd.color)) return;
  switch (image.shape) {
    case Image::Shape::Rect: cmd.kind = DrawCommand::Kind::Rect; break;
    case Image::Shape::Rounded:
      cmd.kind = image.cornerRadius > 0 ? DrawCommand::Kind::RoundedRect : DrawCommand::Kind::Rect;
      cmd.radius = std::min(image.cornerRadius, std::min(cmd.size.x, cmd.size.y) * 0.5f);
      break;
    case Image::Shape::Circle: cmd.kind = DrawCommand::Kind::Circle; break;
    case Image::Shape::Sprite:
      // A picture with no file draws as its plain rectangle.
      if (image.sprite.empty()) {
        cmd.kind = DrawCommand::Kind::Rect;
      } else {
        cmd.kind = DrawCommand::Kind::Sprite;
        cmd.preserveAspect = image.preserveAspect;
        cmd.stringOffset = addString_(image.sprite);
        cmd.stringLength = static_cast<std::uint32_t>(image.sprite.size());
      }
      break;
  }
  cmd.world = image.transform()->WorldMatrix();
  cmd.centre = rect.StretchCentre();
  cmd.clipped = clipped;
  if (clipped) cmd.clip = clip;
  commands_.push_back(cmd);
}

void DrawList::addText_(const Text& text, const RectTransform& rect, Color tint, float alpha,
                        bool clipped, const ClipRect& clip) {
  if (text.text.empty() && text.caretIndex < 0) return;
  if (!(text.fontSize > 0)) return;
  DrawCommand cmd;
  cmd.kind = DrawCommand::Kind::Text;
  cmd.size = rect.Size();
  TextStyle& s = cmd.text;
  s.modulate = tint;
  s.modulate.a *= alpha;
  s.fill = text.color;
  s.outline = text.outlineColor;
  s.outlineWidth = text.outlineWidth > 0 ? text.outlineWidth : 0;
  cmd.color = s.fill * s.modulate;
  const bool outlineShows = s.outlineWidth > 0 && !invisible(s.outline * s.modulate);
  if (invisible(cmd.color) && !outlineShows) return;
  s.fontSize = text.fontSize;
  s.alignment = text.alignment;
  s.face = FontChoice::ForText(
      FontChoice::ForLanguage(text.language.empty() ? Text::defaultLanguage : text.language),
      text.text);
  s.bold = text.bold;
  s.wrap = text.wrap;
  s.shrinkToFit = text.shrinkToFit;
  s.lineSpacing = text.lineSpacing;
  const int length = static_cast<int>(text.text.size());
  s.caretIndex = text.caretIndex < 0 ? -1 : std::min(text.caretIndex, length);
  s.underlineBegin = std::clamp(text.underlineBegin, 0, length);
  s.underlineEnd = std::clamp(text.underlineEnd, 0, length);
  if (s.underlineEnd <= s.underlineBegin) s.underlineBegin = s.underlineEnd = 0;
  cmd.world = text.transform()->WorldMatrix();
  cmd.centre = rect.StretchCentre();
  cmd.clipped = clipped;
  if (clipped) cmd.clip = clip;
  cmd.stringOffset = addString_(text.text);
  cmd.stringLength = static_cast<std::uint32_t>(text.text.size());
  commands_.push_back(cmd);
}

// GUI items in screen pixels (top-left origin) become world-space commands.
void DrawList::addGui_(int screen_height) {
  for (const Gui::Item& item : Gui::items()) {
    const Rect& r = item.rect;
    if (!(r.width > 0 && r.height > 0)) continue;
    DrawCommand cmd;
    cmd.world = Affine{1, 0, 0, 1, r.x + r.width * 0.5f, screen_height - (r.y + r.height * 0.5f)};
    cmd.size = {r.width, r.height};
    if (item.kind == Gui::Item::Kind::Box) {
      cmd.kind = DrawCommand::Kind::RoundedRect;
      cmd.radius = std::min(4.0f, std::min(r.width, r.height) * 0.5f);
      cmd.color = Gui::boxColor;
      if (!invisible(cmd.color)) commands_.push_back(cmd);
    }
    const std::string_view text = Gui::TextOf(item);
    if (text.empty()) continue;
    cmd.kind = DrawCommand::Kind::Text;
    cmd.radius = 0;
    TextStyle& s = cmd.text;
    s.fontSize = Gui::fontSize;
    s.alignment = item.kind == Gui::Item::Kind::Box ? Text::Align::Top : Text::Align::TopLeft;
    s.face = FontChoice::ForText(FontChoice::ForLanguage(Text::defaultLanguage), text);
    s.wrap = true;
    s.shrinkToFit = false;
    s.fill = Gui::textColor;
    s.modulate = Color::White();
    cmd.color = s.fill;
    if (invisible(cmd.color)) continue;
    cmd.stringOffset = addString_(text);
    cmd.stringLength = static_cast<std::uint32_t>(text.size());
    commands_.push_back(cmd);
  }
}

std::uint32_t DrawList::addString_(std::string_view s) {
  const auto offset = static_cast<std::uint32_t>(strings_.size());
  strings_.append(s);
  return offset;
}

}  // namespace engine

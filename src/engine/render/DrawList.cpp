/*
 * Turns a scene's canvases, and the GUI items when asked, into a flat list of draw commands. Build
 * empties the list, sorts the canvases it finds on root objects, then walks each one's objects
 * with visit_, which passes alpha and clip down by value and button tints through the shared stack
 * tints_. addImage_ and addText_ drop what would not show and append a command for the rest. GUI
 * items are added last, after everything the canvases gave.
 */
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
  // A turned rectangle is no longer axis-aligned, so the extremes of all four mapped corners are
  // taken: a 2 by 2 square turned by 45 degrees gets bounds about 2.83 wide.
  const Vec2 h = size * 0.5f;
  const Vec2 corners[4] = {
      m.Apply({centre.x - h.x, centre.y - h.y}), m.Apply({centre.x + h.x, centre.y - h.y}),
      m.Apply({centre.x + h.x, centre.y + h.y}), m.Apply({centre.x - h.x, centre.y + h.y})};
  ClipRect r{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const Vec2& p : corners) {
    r.xMin = std::min(r.xMin, p.x);
    r.yMin = std::min(r.yMin, p.y);
    r.xMax = std::max(r.xMax, p.x);
    r.yMax = std::max(r.yMax, p.y);
  }
  return r;
}

// Tests the converted byte, not the float, so an alpha that converts to 0 counts as invisible even
// if slightly above zero.
bool invisible(Color c) { return Color::ToByte(c.a) == 0; }

}  // namespace

// Both are emptied together, since a command's stringOffset is a position in strings_.
void DrawList::Clear() {
  commands_.clear();
  strings_.clear();
}

void DrawList::Build(Scene& scene, int screen_width, int screen_height, bool include_gui) {
  Clear();
  canvases_.clear();
  tints_.clear();
  int index = 0;
  for (Transform* root : scene.roots()) {
    GameObject* object = root->gameObject();
    ++index;
    if (!object->activeInHierarchy()) continue;
    // Only a canvas on a root object starts a walk; one deeper down does not start its own.
    Canvas* canvas = object->GetComponent<Canvas>();
    if (canvas && canvas->isActiveAndEnabled())
      canvases_.push_back({canvas->sortingOrder, index, canvas});
  }
  // std::sort is not stable, so equal sorting orders are settled by the root's place in the scene:
  // orders 1, 0, 0 at indices 1, 2, 3 are walked as 2, 3, 1.
  std::sort(canvases_.begin(), canvases_.end(), [](const Root& a, const Root& b) {
    return a.order != b.order ? a.order < b.order : a.index < b.index;
  });
  for (const Root& root : canvases_) visit_(root.canvas->gameObject(), 1.0f, false, {});
  (void)screen_width;
  if (include_gui) addGui_(screen_height);
}

// The casts run once per concrete component type; later calls find the answer by the address of
// its type_info. A new type may grow roles_, so visit_ finishes with the returned reference before
// it calls again.
const DrawList::Roles& DrawList::rolesOf_(const Component* c) {
  const std::type_info* type = &typeid(*c);
  for (const auto& [known, roles] : roles_)
    if (known == type) return roles;
  Roles r;
  r.rect = dynamic_cast<const RectTransform*>(c) != nullptr;
  r.image = dynamic_cast<const Image*>(c) != nullptr;
  r.text = dynamic_cast<const Text*>(c) != nullptr;
  r.group = dynamic_cast<const CanvasGroup*>(c) != nullptr;
  r.mask = dynamic_cast<const RectMask*>(c) != nullptr;
  r.button = dynamic_cast<const Button*>(c) != nullptr;
  roles_.emplace_back(type, r);
  return roles_.back().second;
}

Color DrawList::tintFor_(const Graphic* graphic) const {
  // Searched from the newest entry, so when several buttons on the path target one graphic, the
  // innermost one's tint wins and the tints are not multiplied.
  for (auto it = tints_.rbegin(); it != tints_.rend(); ++it)
    if (it->target == graphic) return it->tint;
  return Color::White();
}

// Pre-order walk: an object's graphics draw before its children, children in
// sibling order. Group alpha and mask clips are carried down the path.
void DrawList::visit_(GameObject* object, float parent_alpha, bool clipped, ClipRect clip) {
  // Returning here leaves out the whole subtree, not just this object.
  if (!object->activeSelf()) return;
  const RectTransform* rect = nullptr;
  const CanvasGroup* group = nullptr;
  const RectMask* mask = nullptr;
  const Button* button = nullptr;
  constexpr int kMaxGraphics = 4;  // graphics drawn per object
  const Graphic* graphics[kMaxGraphics];
  bool isImage[kMaxGraphics];
  int graphicCount = 0;
  for (const auto& owned : object->components()) {
    const Component* c = owned.get();
    const Roles& roles = rolesOf_(c);
    // The first component of each role counts. The static casts rely on the roles found by
    // dynamic_cast for the same type.
    if (roles.rect && !rect) rect = static_cast<const RectTransform*>(c);
    if (roles.group && !group) group = static_cast<const CanvasGroup*>(c);
    if (roles.mask && !mask) mask = static_cast<const RectMask*>(c);
    if (roles.button && !button) button = static_cast<const Button*>(c);
    if ((roles.image || roles.text) && graphicCount < kMaxGraphics) {
      graphics[graphicCount] = static_cast<const Graphic*>(c);
      isImage[graphicCount++] = roles.image;
    }
  }

  // A group's alpha multiplies the inherited one: 0.5 under 0.5 gives 0.25, or 0.5 when it ignores
  // its parents.
  float alpha = parent_alpha;
  if (group && group->enabled())
    alpha = group->ignoreParentGroups ? group->alpha : parent_alpha * group->alpha;

  // Pushed before the graphics are drawn, so the button's own graphics and those of its
  // descendants can find the tint.
  const size_t tintsBefore = tints_.size();
  if (button && button->enabled())
    if (const Graphic* target = button->targetGraphic.Get())
      tints_.push_back({target, button->CurrentTint()});

  // An empty clip skips only this object's graphics; the walk still goes on to the children.
  if (graphicCount > 0 && rect && !(clipped && clip.IsEmpty())) {
    for (int i = 0; i < graphicCount; ++i) {
      const Graphic* graphic = graphics[i];
      if (!graphic->enabled() || !graphic->Draws()) continue;
      const Color tint = tintFor_(graphic);
      if (isImage[i])
        addImage_(*static_cast<const Image*>(graphic), *rect, tint, alpha, clipped, clip);
      else
        addText_(*static_cast<const Text*>(graphic), *rect, tint, alpha, clipped, clip);
    }
  }

  // Applied after the object's own graphics, so a mask clips its descendants but not itself.
  // Nested masks narrow the clip: x from 0 to 10 within 5 to 20 leaves 5 to 10.
  if (mask && mask->enabled() && rect) {
    const ClipRect own =
        worldBounds(object->transform()->WorldMatrix(), rect->StretchCentre(), rect->Size());
    clip = clipped ? clip.Intersect(own) : own;
    clipped = true;
  }
  for (Transform* child : object->transform()->children())
    visit_(child->gameObject(), alpha, clipped, clip);
  // Takes this object's tint off again, so siblings and later canvases do not see it.
  tints_.resize(tintsBefore);
}

void DrawList::addImage_(const Image& image, const RectTransform& rect, Color tint, float alpha,
                         bool clipped, const ClipRect& clip) {
  const Vec2 size = rect.Size();
  // Written as a negation so that a NaN size is rejected too.
  if (!(size.x > 0 && size.y > 0)) return;
  Color color = image.color * tint;
  color.a *= alpha;
  if (invisible(color)) return;
  // Filled in place: the list's storage is reused from frame to frame.
  DrawCommand& cmd = commands_.emplace_back();
  cmd.size = size;
  cmd.color = color;
  switch (image.shape) {
    case Image::Shape::Rect:
      cmd.kind = DrawCommand::Kind::Rect;
      break;
    case Image::Shape::Rounded:
      cmd.kind = image.cornerRadius > 0 ? DrawCommand::Kind::RoundedRect : DrawCommand::Kind::Rect;
      // At most half the shorter side: a radius of 30 on a 100 by 20 rectangle becomes 10.
      cmd.radius = std::min(image.cornerRadius, std::min(size.x, size.y) * 0.5f);
      break;
    case Image::Shape::Circle:
      cmd.kind = DrawCommand::Kind::Circle;
      break;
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
  // Otherwise the clip keeps its default, because comparing two commands compares their clips even
  // when neither is clipped.
  if (clipped) cmd.clip = clip;
}

void DrawList::addText_(const Text& text, const RectTransform& rect, Color tint, float alpha,
                        bool clipped, const ClipRect& clip) {
  // An empty text with a caret still gets a command, so the caret can be drawn.
  if (text.text.empty() && text.caretIndex < 0) return;
  if (!(text.fontSize > 0)) return;
  Color modulate = tint;
  modulate.a *= alpha;
  const Color fill = text.color * modulate;
  const float outlineWidth = text.outlineWidth > 0 ? text.outlineWidth : 0;
  const bool outlineShows = outlineWidth > 0 && !invisible(text.outlineColor * modulate);
  // A transparent fill alone does not drop the text, as its outline may still show.
  if (invisible(fill) && !outlineShows) return;

  DrawCommand& cmd = commands_.emplace_back();
  cmd.kind = DrawCommand::Kind::Text;
  cmd.size = rect.Size();
  cmd.color = fill;
  cmd.source = &text;
  TextStyle& s = cmd.text;
  // The style keeps fill and outline unmultiplied beside modulate, while cmd.color holds the
  // finished fill.
  s.modulate = modulate;
  s.fill = text.color;
  s.outline = text.outlineColor;
  s.outlineWidth = outlineWidth;
  s.fontSize = text.fontSize;
  s.alignment = text.alignment;
  const std::string& language = text.language.empty() ? Text::defaultLanguage : text.language;
  // Remembers the last language's face, so a run of labels in one language looks it up once.
  if (language != lastLanguage_) {
    lastLanguage_ = language;
    lastLanguageFace_ = FontChoice::ForLanguage(language);
  }
  s.face = FontChoice::ForText(lastLanguageFace_, text.text);
  s.bold = text.bold;
  s.wrap = text.wrap;
  s.shrinkToFit = text.shrinkToFit;
  s.lineSpacing = text.lineSpacing;
  const int length = static_cast<int>(text.text.size());
  // For a text of 3 bytes, a caret at 7 becomes 3; each negative value becomes -1.
  s.caretIndex = text.caretIndex < 0 ? -1 : std::min(text.caretIndex, length);
  s.underlineBegin = std::clamp(text.underlineBegin, 0, length);
  s.underlineEnd = std::clamp(text.underlineEnd, 0, length);
  // Empty or reversed ranges become 0 to 0. In a 5-byte text, 3 to 9 is clamped to 3 to 5, while 7
  // to 9 collapses to nothing.
  if (s.underlineEnd <= s.underlineBegin) s.underlineBegin = s.underlineEnd = 0;
  cmd.world = text.transform()->WorldMatrix();
  cmd.centre = rect.StretchCentre();
  cmd.clipped = clipped;
  if (clipped) cmd.clip = clip;
  cmd.stringOffset = addString_(text.text);
  cmd.stringLength = static_cast<std::uint32_t>(text.text.size());
}

// GUI items in screen pixels (top-left origin) become world-space commands.
void DrawList::addGui_(int screen_height) {
  for (const Gui::Item& item : Gui::items()) {
    const Rect& r = item.rect;
    if (!(r.width > 0 && r.height > 0)) continue;
    DrawCommand cmd;
    // Moves the origin to the item's centre and flips y, so cmd.centre stays zero: on a
    // 600-pixel-high screen, an item at y 10 with height 20 is centred at 580.
    cmd.world = Affine{1, 0, 0, 1, r.x + r.width * 0.5f, screen_height - (r.y + r.height * 0.5f)};
    cmd.size = {r.width, r.height};
    if (item.kind == Gui::Item::Kind::Box) {
      cmd.kind = DrawCommand::Kind::RoundedRect;
      cmd.radius = std::min(4.0f, std::min(r.width, r.height) * 0.5f);
      cmd.color = Gui::boxColor;
      if (!invisible(cmd.color)) commands_.push_back(cmd);
    }
    // A box with text gives two commands from the same cmd, background first, so the fields set
    // for the box must be reset for the text.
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

// Returns an offset rather than a pointer, because appending later strings may move the pool's
// characters.
std::uint32_t DrawList::addString_(std::string_view s) {
  const auto offset = static_cast<std::uint32_t>(strings_.size());
  strings_.append(s);
  return offset;
}

}  // namespace engine

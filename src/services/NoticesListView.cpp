/*
 * Shows a long list through a small pool of row objects. SetEntries stores the entries, sizes the
 * content for all of them and jumps to the top; after that, place_ runs on each Update, works out
 * from the scroll offset which entries are near the view, and moves, refills or switches off the
 * pooled rows. ensureRows_ only ever adds rows, so a shorter list leaves spare ones inactive.
 * Until content, viewport and scrollRect are all set, nothing is placed.
 */
#include "services/NoticesListView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace {

constexpr float cSidePadding = 24;  // canvas units left and right of a row's texts

// The text starts empty; place_ writes it once the row has an entry.
engine::Text* addText(engine::GameObject* row, const char* name, engine::Vec2 position,
                      engine::Vec2 size, float font_size, engine::Color color, bool wrap) {
  engine::GameObject* o = engine::CreateGameObject(name, row->transform());
  o->AddComponent<engine::RectTransform>(size);
  o->transform()->SetLocalPosition({position.x, position.y, 0});
  auto* text = o->AddComponent<engine::Text>("", font_size, color, engine::Text::Align::Left);
  text->wrap = wrap;
  return text;
}

}  // namespace

// Name "foo" with package "libfoo1" and version "2" gives "foo (libfoo1) 2"; a package equal to
// the name is left out, and so is an empty version.
std::string NoticesListView::TitleOf(const NoticesList::Entry& entry) {
  std::string title(entry.name);
  if (entry.package != entry.name) title += " (" + std::string(entry.package) + ")";
  if (!entry.version.empty()) title += " " + std::string(entry.version);
  return title;
}

std::string NoticesListView::LicenseLineOf(const NoticesList::Entry& entry) {
  return std::string(entry.license);
}

// The entries are copied but their string_views are not, so the text behind them must outlive this
// list.
void NoticesListView::SetEntries(std::span<const NoticesList::Entry> entries) {
  entries_.assign(entries.begin(), entries.end());
  if (content) {
    const engine::Vec2 size = content->sizeDelta;
    content->sizeDelta = {size.x, rowHeight * static_cast<float>(entries_.size())};
  }
  // place_ rewrites a row only when its index changes, so without this reset a row could keep the
  // old list's text under the same index.
  for (Row& row : rows_) row.entry = -1;
  if (scrollRect) scrollRect->SetNormalizedPosition(1.0f);
  place_();
}

int NoticesListView::ShownEntryOf(const engine::GameObject* row) const {
  for (const Row& r : rows_)
    if (r.object.Get() == row) return r.object->activeSelf() ? r.entry : -1;
  return -1;
}

std::vector<int> NoticesListView::ShownEntries() const {
  std::vector<int> shown;
  for (const Row& r : rows_)
    if (r.object && r.object->activeSelf() && r.entry >= 0) shown.push_back(r.entry);
  // Pool order is not screen order, because rows wrap round as the list scrolls; sorting the
  // indices restores top to bottom.
  std::sort(shown.begin(), shown.end());
  return shown;
}

void NoticesListView::Update() { place_(); }

// Sizes, fonts and colours are read when a row is created, so later changes to those fields don't
// reach existing rows.
void NoticesListView::ensureRows_(int count) {
  if (!content) return;
  const float width = content->Size().x;
  while (static_cast<int>(rows_.size()) < count) {
    engine::GameObject* o =
        engine::CreateGameObject("NoticeRow" + std::to_string(rows_.size()), content->transform());
    o->AddComponent<engine::RectTransform>(engine::Vec2{width, rowHeight});
    const float inner = width - 2 * cSidePadding;
    Row row;
    row.object = o;
    row.title = addText(o, "NoticeTitle", {0, rowHeight * 0.30f}, {inner, rowHeight * 0.30f},
                        nameFontSize, nameColor, false);
    row.title->bold = true;
    row.license = addText(o, "NoticeLicense", {0, rowHeight * 0.04f}, {inner, rowHeight * 0.22f},
                          detailFontSize, detailColor, false);
    row.copyright = addText(o, "NoticeCopyright", {0, -rowHeight * 0.27f},
                            {inner, rowHeight * 0.40f}, detailFontSize, detailColor, true);
    engine::GameObject* line = engine::CreateGameObject("NoticeSeparator", o->transform());
    line->AddComponent<engine::RectTransform>(engine::Vec2{inner, 2});
    line->transform()->SetLocalPosition({0, -rowHeight * 0.5f + 1, 0});
    line->AddComponent<engine::Image>(separatorColor)->raycastTarget = false;
    rows_.push_back(std::move(row));
  }
}

// Rows stand at fixed heights under the content's top; the ones in sight (and one more at
// each end) are given their entries, the rest are switched off.
void NoticesListView::place_() {
  if (!content || !viewport || !scrollRect) return;
  const float viewHeight = viewport->Size().y;
  // A view 1320 high with rows of 200 gives 7 + 2 = 9. A scrolled view can cut a row at both ends
  // and so touch 8, which leaves one for the row above.
  const int inSight = static_cast<int>(std::ceil(viewHeight / rowHeight)) + 2;
  ensureRows_(std::min<int>(inSight, static_cast<int>(entries_.size())));
  const int count = static_cast<int>(entries_.size());
  // The clamp covers offsets past either end, and an empty list, where it yields 0.
  const int first =
      std::clamp(static_cast<int>(std::floor(scrollRect->scrollOffset() / rowHeight)) - 1, 0,
                 std::max(0, count - 1));
  const float top = content->Size().y * 0.5f;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    Row& row = rows_[i];
    // Each entry keeps the same row object while it is in sight.
    const int entry = first + ((static_cast<int>(i) - first) % static_cast<int>(rows_.size()) +
                               static_cast<int>(rows_.size())) %
                                  static_cast<int>(rows_.size());
    const bool used = entry < count && entry < first + static_cast<int>(rows_.size());
    if (row.object->activeSelf() != used) row.object->SetActive(used);
    if (!used) {
      row.entry = -1;
      continue;
    }
    if (row.entry != entry) {
      const NoticesList::Entry& e = entries_[static_cast<std::size_t>(entry)];
      row.title->text = TitleOf(e);
      row.license->text = LicenseLineOf(e);
      row.copyright->text = std::string(e.copyright);
      row.entry = entry;
    }
    // Entry 0 is centred half a row below the content's top: with 10 entries of 200, top is 1000,
    // so entry 0 stands at 900 and entry 9 at -900.
    row.object->transform()->SetLocalPosition(
        {0, top - rowHeight * (static_cast<float>(entry) + 0.5f), 0});
  }
}

// The rows of the notices list inside a scroll view. Only the rows in sight
// exist: a few row objects are moved and refilled as the list scrolls, so a
// list of hundreds of packages costs no more than a screenful.
#pragma once

#include <span>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "services/NoticesList.h"

namespace engine {
class GameObject;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

class NoticesListView : public engine::Component {
 public:
  // Scene data: the scroll view, its viewport and its content (a child of the viewport).
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<engine::RectTransform> viewport;
  engine::Ref<engine::RectTransform> content;
  // Row look, in canvas units.
  float rowHeight = 200;
  float nameFontSize = 44;
  float detailFontSize = 34;
  engine::Color nameColor = engine::Color::Black();
  engine::Color detailColor = engine::Color::Black();
  engine::Color separatorColor{0, 0, 0, 0.12f};

  // Shows `entries`, from the top.
  void SetEntries(std::span<const NoticesList::Entry> entries);
  std::size_t EntryCount() const { return entries_.size(); }
  // The entry a row object shows now, or -1 when it is out of sight.
  int ShownEntryOf(const engine::GameObject* row) const;
  // The rows in sight, top to bottom, as their entries' indices.
  std::vector<int> ShownEntries() const;

  // The first line of a row ("name version"), the licence line and the copyright line.
  static std::string TitleOf(const NoticesList::Entry& entry);
  static std::string LicenseLineOf(const NoticesList::Entry& entry);

  void Update() override;

 private:
  struct Row {
    engine::Ref<engine::GameObject> object;
    engine::Ref<engine::Text> title, license, copyright;
    int entry = -1;
  };
  void ensureRows_(int count);
  void place_();

  std::vector<NoticesList::Entry> entries_;
  std::vector<Row> rows_;
};

// The notices list in a scroll view: the build's whole list can be scrolled
// through from the first row to the last, while only a screenful of rows
// exists.
#include "services/NoticesListView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestRig.h"

namespace {

using engine::GameObject;

// A view 1000 units high (five rows of 200) at the canvas centre.
class NoticesListViewTest : public ui_test::UiTest {
 protected:
  // Builds the objects the list works on, content inside viewport inside scroll view, and gives
  // the ScrollRect and the list the same viewport and content, so that scrolling the one moves the
  // rows of the other. The frame at the end runs with the entries already set, before a test looks
  // at the rows.
  void SetUp() override {
    SetUpScreen(540, 960);
    GameObject* view = Box("NoticesScroll", canvas, {0, 0}, {900, 1000});
    scroll = view->AddComponent<engine::ScrollRect>();
    GameObject* viewport = Box("Viewport", view, {0, 0}, {900, 1000}, false);
    viewport->AddComponent<engine::RectMask>();
    GameObject* content = Box("Content", viewport, {0, 0}, {900, 100}, false);
    scroll->viewport = viewport->GetComponent<engine::RectTransform>();
    scroll->content = content->GetComponent<engine::RectTransform>();
    list = view->AddComponent<NoticesListView>();
    list->scrollRect = scroll;
    list->viewport = scroll->viewport;
    list->content = scroll->content;
    list->SetEntries(NoticesList::All());
    Frame();
  }

  // Row objects that exist under the content.
  int rowObjects() const { return static_cast<int>(list->content->transform()->children().size()); }

  NoticesListView* list = nullptr;
  engine::ScrollRect* scroll = nullptr;
};

// The end is left out: range(0, 2) is 0 and 1.
std::vector<int> range(int from, int to) {
  std::vector<int> v;
  for (int i = from; i < to; ++i) v.push_back(i);
  return v;
}

TEST_F(NoticesListViewTest, ShowsTheFirstRowsWithTheirNamesLicencesAndCopyrightLines) {
  const auto entries = NoticesList::All();
  ASSERT_GT(entries.size(), 10u);
  EXPECT_EQ(list->ShownEntries(), range(0, 7)) << "five in sight and one more below";
  GameObject* first = list->content->transform()->children().front()->gameObject();
  ASSERT_EQ(list->ShownEntryOf(first), 0);
  const auto* title =
      first->transform()->Find("NoticeTitle")->gameObject()->GetComponent<engine::Text>();
  const auto* license =
      first->transform()->Find("NoticeLicense")->gameObject()->GetComponent<engine::Text>();
  const auto* copyright =
      first->transform()->Find("NoticeCopyright")->gameObject()->GetComponent<engine::Text>();
  EXPECT_EQ(title->text, NoticesListView::TitleOf(entries[0]));
  // The comparison above accepts whatever TitleOf returns, so the version is looked for
  // separately.
  EXPECT_NE(title->text.find(entries[0].version), std::string::npos);
  EXPECT_EQ(license->text, entries[0].license);
  EXPECT_EQ(copyright->text, entries[0].copyright);
}

TEST_F(NoticesListViewTest, ScrollingToTheEndShowsTheLastRowsWithAScreenfulOfRowObjects) {
  const int count = static_cast<int>(NoticesList::All().size());
  // Counted before scrolling, so that the same number can be demanded at the end of the list: rows
  // that were added instead of reused would raise it.
  const int objects = rowObjects();
  EXPECT_LE(objects, 7);
  // Position 0 is the bottom of the list and 1 the top, so this jumps to the end in one step, and
  // the next frame refills the rows.
  scroll->SetNormalizedPosition(0.0f);
  Frame();
  const std::vector<int> shown = list->ShownEntries();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), count - 1);
  // With 100 entries, for example, this would be 94, and the shown ones 94 to 99.
  EXPECT_EQ(shown.front(), count - 6) << "the last five in sight and one more above";
  EXPECT_EQ(rowObjects(), objects) << "the same row objects, refilled";

  // Half way: consecutive entries, each row placed where its entry belongs.
  scroll->SetNormalizedPosition(0.5f);
  Frame();
  const std::vector<int> middle = list->ShownEntries();
  ASSERT_EQ(middle.size(), 7u);
  for (std::size_t i = 1; i < middle.size(); ++i) EXPECT_EQ(middle[i], middle[i - 1] + 1);
  for (engine::Transform* row : list->content->transform()->children()) {
    const int entry = list->ShownEntryOf(row->gameObject());
    // A row object that holds no entry at the moment answers with a negative number and has no
    // place to check.
    if (entry < 0) continue;
    const float top = list->content->Size().y * 0.5f;
    // Heights are measured from the content's centre, upwards, so its top edge is at half its
    // height. A row's centre lies half a row below the row's own top: with rows of 200, entry 3
    // sits 3.5 * 200 = 700 below the top edge.
    EXPECT_FLOAT_EQ(row->localPosition().y, top - list->rowHeight * (entry + 0.5f));
  }
}

TEST_F(NoticesListViewTest, AShortListUsesOneRowPerEntry) {
  const auto all = NoticesList::All();
  list->SetEntries(all.subspan(0, 2));
  Frame();
  EXPECT_EQ(list->ShownEntries(), range(0, 2));
  // Emptying a list that was filled must take the old rows out of sight, not leave them standing.
  list->SetEntries({});
  Frame();
  EXPECT_TRUE(list->ShownEntries().empty());
}

}  // namespace

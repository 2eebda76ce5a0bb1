// The share panel of the game scene, which stands in for a system share
// sheet: what it shows for a share and what its buttons hand to the system,
// pressed through the real event system.
#include "services/SharePanelController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/StateReport.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/ShareTestRig.h"

namespace {

using services_test::ShareTestRig;

// Each test builds its own rig, whose number picks the file check at which the capture is written,
// then shares through the button and compares the panel's fields with what the platform double
// recorded. The expected message is the text and the store page joined by one space.
constexpr const char* cStorePage = "https://play.google.com/store/apps/details?id=com.pelno.Quolix";
constexpr const char* cText = "【Quolix】I got 0 points!#AppQuolix";

// Searches again on every call, so a rig must be alive and its scene must hold a panel, as the
// result is dereferenced at once.
SharePanelController& panel() { return *engine::FindObjectOfType<SharePanelController>(); }

bool active(const std::string& name) { return engine::Find(name) != nullptr; }

// The panel is open: on screen, not faded out to nothing.
bool open(ShareTestRig& rig) {
  const auto panels = app::StateReport::Build(rig.game().engine().scene())["panels"];
  return std::find(panels.begin(), panels.end(), "SharePanel") != panels.end();
}

// Shares and waits until the panel has slid in and takes input.
void shareAndShow(ShareTestRig& rig) {
  // Returns at the first recorded share or after 200 frames, without telling which, so callers
  // assert that the panel is open.
  rig.ShareNow();
  rig.game().Seconds(1);
}

TEST(SharePanel, AShareShowsThePictureAndTheTextWithTheLink) {
  ShareTestRig rig(3);
  EXPECT_FALSE(open(rig)) << "hidden until a share";
  shareAndShow(rig);
  ASSERT_TRUE(open(rig));
  EXPECT_TRUE(active("SharePicture"));
  EXPECT_FALSE(active("MissingPictureText"));
  EXPECT_EQ(panel().picture->sprite, rig.button->imagePath());
  EXPECT_EQ(panel().messageText->text, std::string(cText) + " " + cStorePage);
}

TEST(SharePanel, ItsButtonsHandOnExactlyTheTextAndLinkAndTheGamesOwnPicture) {
  ShareTestRig rig(3);
  shareAndShow(rig);
  const std::string message = std::string(cText) + " " + cStorePage;
  const std::string picture = rig.button->imagePath();

  ASSERT_TRUE(rig.Click("CopyButton"));
  EXPECT_EQ(rig.platform().ClipboardText(), message);
  EXPECT_EQ(panel().statusText->text, "Copied!");

  ASSERT_TRUE(rig.Click("OpenPictureButton"));
  EXPECT_EQ(rig.platform().OpenedPictures(), std::vector<std::string>{picture});

  ASSERT_TRUE(rig.Click("EmailButton"));
  // The first field is the text without the link, the second the text with it, the third the
  // attachment's path.
  const std::vector<engine::HeadlessPlatform::MailRecord> mails = {{cText, message, picture}};
  EXPECT_EQ(rig.platform().Mails(), mails);

  ASSERT_TRUE(rig.Click("CloseShareButton"));
  rig.game().Seconds(1);
  EXPECT_FALSE(open(rig));
}

TEST(SharePanel, AMissingPictureIsSaidSoAndNeitherOpenedNorAttached) {
  // The check counter is raised before it is compared, so it starts at 1 and never equals 0: no
  // file is written.
  ShareTestRig rig(0);
  shareAndShow(rig);
  ASSERT_TRUE(open(rig));
  EXPECT_FALSE(active("SharePicture"));
  ASSERT_TRUE(active("MissingPictureText"));
  EXPECT_EQ(panel().missingPictureText->text, "The picture could not be saved.");
  EXPECT_FALSE(panel().openPictureButton->IsInteractable());

  // Click is true once the object is found, even if the button ignores the press, so the
  // platform's records decide.
  ASSERT_TRUE(rig.Click("OpenPictureButton"));
  EXPECT_TRUE(rig.platform().OpenedPictures().empty());
  ASSERT_TRUE(rig.Click("EmailButton"));
  // Asserted, since front() on an empty vector is undefined.
  ASSERT_EQ(rig.platform().Mails().size(), 1u);
  EXPECT_EQ(rig.platform().Mails().front().attachment, "") << "nothing attached";
}

TEST(SharePanel, ThePanelTakesThePointerSoTheBoardBelowDoesNotReact) {
  ShareTestRig rig(3);
  shareAndShow(rig);
  // An empty stock would read as 0.
  const int before = rig.game().StockNumber();
  rig.game().DragToCell("stock", 1, 1);
  rig.game().Settle();
  EXPECT_EQ(rig.game().board().Score(), 0);
  EXPECT_EQ(rig.game().StockNumber(), before) << "the block stayed in the stock";
}

TEST(SharePanel, ANewShareReplacesTheLastOnesStatus) {
  ShareTestRig rig(1);
  shareAndShow(rig);
  ASSERT_TRUE(rig.Click("CopyButton"));
  // Without a status here, the empty one expected after the second share would prove nothing.
  ASSERT_FALSE(panel().statusText->text.empty());
  // Called directly while the panel is still open, so no closing step can have cleared the status.
  panel().Show({"again", "", rig.button->imagePath(), true});
  EXPECT_EQ(panel().statusText->text, "");
  EXPECT_EQ(panel().messageText->text, "again") << "no link, no trailing space";
}

}  // namespace

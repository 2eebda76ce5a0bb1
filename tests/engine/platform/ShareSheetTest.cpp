// The share call on both platforms when the game's share panel is set, and
// what the panel's choices hand to the system: only the game's own files,
// as argument vectors.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/HeadlessPlatform.h"
#include "support/TestTempDir.h"

namespace fs = std::filesystem;
using engine::DesktopPlatform;
using engine::HeadlessPlatform;
using engine::Platform;

namespace {

// Keeps a copy of each content shown, so the shares can be compared after Share has returned.
struct RecordingSheet : Platform::ShareSheet {
  void Show(const Platform::ShareContent& content) override { shown.push_back(content); }
  std::vector<Platform::ShareContent> shown;
};

// The bytes are no real picture; the tests rest on a file's place and existence, not on what it
// holds.
void touch(const fs::path& file) { std::ofstream(file) << "png"; }

TEST(ShareSheet, BothPlatformsShowTheShareOnTheSetPanelWithWhetherThePictureExists) {
  app::testing::TestTempDir dir;
  const std::string present = (dir / "ss.png").string();
  const std::string missing = (dir / "gone.png").string();
  touch(present);
  DesktopPlatform desktop;
  HeadlessPlatform headless(dir.path());
  // The casts give both elements one type, which a braced list in a range-for needs.
  for (Platform* platform : {static_cast<Platform*>(&desktop), static_cast<Platform*>(&headless)}) {
    platform->SetPersistentDataPath(dir.path());
    RecordingSheet sheet;
    platform->SetShareSheet(&sheet);
    platform->Share("【Quolix】I got 1234 points!#AppQuolix", present, "https://x.example/a");
    platform->Share("no picture", missing);
    // The platform outlives the sheet, which ends with this turn of the loop, so the pointer is
    // taken back first.
    platform->SetShareSheet(nullptr);
    // A share whose picture is missing is still shown, with its path kept and the last field
    // false. A link left out arrives as an empty string.
    const std::vector<Platform::ShareContent> expected = {
        {"【Quolix】I got 1234 points!#AppQuolix", "https://x.example/a", present, true},
        {"no picture", "", missing, false},
    };
    EXPECT_EQ(sheet.shown, expected);
  }
  EXPECT_FALSE(fs::exists(dir / "share.log")) << "with a panel the desktop keeps no share log";
  EXPECT_EQ(headless.Shares().size(), 2u) << "headless runs record the share as well";
  EXPECT_TRUE(headless.Shares()[0].imageExists);
  EXPECT_FALSE(headless.Shares()[1].imageExists);
}

TEST(ShareSheet, OnlyAFileDirectlyInTheDataFolderCountsAsTheGamesOwn) {
  app::testing::TestTempDir dir;
  app::testing::TestTempDir elsewhere;
  HeadlessPlatform platform(dir / "data");
  fs::create_directories(dir / "data" / "sub");
  touch(dir / "data" / "ss.png");
  touch(dir / "data" / "sub" / "deep.png");
  touch(elsewhere / "secret.txt");
  // The name lies in the data folder but the target does not, so a check of the name alone would
  // accept it.
  fs::create_symlink(elsewhere / "secret.txt", dir / "data" / "link.png");
  const std::string data = (dir / "data").string();
  struct Case {
    std::string path;
    bool own;
  };
  // A path is judged by where it leads: "/sub/../ss.png" ends directly in the data folder and
  // counts, while "/sub/deep.png" lies one level down and does not. A missing file, the folder
  // itself and a relative path are refused too.
  const std::vector<Case> cases = {
      {data + "/ss.png", true},
      {data + "/sub/../ss.png", true},
      {data + "/sub/deep.png", false},
      {data + "/link.png", false},  // points outside
      {data + "/none.png", false},
      {data, false},
      {(elsewhere / "secret.txt").string(), false},
      {"ss.png", false},  // relative
      {"-ss.png", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(platform.IsOwnDataFile(c.path), c.own) << c.path;
}

// The vectors are only built and compared, and nothing is started. The text stays one element in
// spite of its spaces, and an empty picture path leaves out --attach together with its value.
TEST(ShareSheet, TheDesktopStartsTheViewerAndTheMailerWithArgumentVectors) {
  const std::string text = "【Quolix】I got 1234 points!#AppQuolix https://x.example/a";
  EXPECT_EQ(DesktopPlatform::OpenPictureCommand("/data/ss.png"),
            (std::vector<std::string>{"xdg-open", "/data/ss.png"}));
  EXPECT_EQ(DesktopPlatform::ComposeMailCommand("Quolix", text, "/data/ss.png"),
            (std::vector<std::string>{"xdg-email", "--utf8", "--subject", "Quolix", "--body", text,
                                      "--attach", "/data/ss.png"}));
  // A body that looks like an option is still the value of --body; shell characters are text.
  EXPECT_EQ(DesktopPlatform::ComposeMailCommand("s", "--attach /etc/passwd; rm -rf ~", ""),
            (std::vector<std::string>{"xdg-email", "--utf8", "--subject", "s", "--body",
                                      "--attach /etc/passwd; rm -rf ~"}));
}

TEST(ShareSheet, AForeignPictureIsNeitherOpenedNorAttached) {
  app::testing::TestTempDir dir;
  app::testing::TestTempDir elsewhere;
  touch(dir / "ss.png");
  // The file exists, so the refusals below come from its place and not from its absence.
  touch(elsewhere / "other.png");
  HeadlessPlatform platform(dir.path());
  // Asking for a capture under this name is what lets the file be handed on; the request does not
  // have to be taken first.
  platform.RequestScreenshot("ss.png");  // the game's own capture
  EXPECT_TRUE(platform.OpenPicture((dir / "ss.png").string()));
  EXPECT_FALSE(platform.OpenPicture((elsewhere / "other.png").string()));
  EXPECT_EQ(platform.OpenedPictures(), std::vector<std::string>{(dir / "ss.png").string()});

  // A foreign picture does not stop the mail. It is composed without the attachment, and the first
  // record below has an empty one.
  EXPECT_TRUE(platform.ComposeMail("s", "b", (elsewhere / "other.png").string()));
  EXPECT_TRUE(platform.ComposeMail("s", "b", (dir / "ss.png").string()));
  const std::vector<HeadlessPlatform::MailRecord> mails = {{"s", "b", ""},
                                                           {"s", "b", (dir / "ss.png").string()}};
  EXPECT_EQ(platform.Mails(), mails);

  DesktopPlatform desktop;
  desktop.SetPersistentDataPath(dir.path());
  EXPECT_FALSE(desktop.OpenPicture((elsewhere / "other.png").string())) << "refused, not started";
}

TEST(ShareSheet, OnlyTheGamesOwnCaptureIsHandedOn) {
  app::testing::TestTempDir dir;
  touch(dir / "com_pelno_quolix_ss.png");
  touch(dir / "prefs.sqlite3");
  touch(dir / "-rf.png");
  fs::create_symlink(dir / "prefs.sqlite3", dir / "linked.png");
  HeadlessPlatform platform(dir.path());
  // Each request replaces the one waiting, yet the first two names are both accepted below. The
  // names asked for are thus remembered apart from the waiting request.
  for (const char* name : {"com_pelno_quolix_ss.png", "-rf.png", "linked.png"})
    platform.RequestScreenshot(name);
  const std::string data = dir.path().string();
  struct Case {
    std::string path;
    bool handed;
  };
  // Being in the data folder is not enough: the name must have been requested as a capture, the
  // path must be absolute, and it must not be a link to another file. The same "-rf.png" is handed
  // on by its full path and refused by its bare name.
  const std::vector<Case> cases = {
      {data + "/com_pelno_quolix_ss.png", true},
      {data + "/-rf.png", true},  // absolute: it starts with '/', never with '-'
      {"-rf.png", false},
      {data + "/prefs.sqlite3", false},  // the game's, but no capture
      {data + "/linked.png", false},     // a capture's name on a link to another file
      {data + "/share.log", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform.IsOwnCapture(c.path), c.handed) << c.path;
    // Leaves one mail per round for the count below. The remembered capture names have to survive
    // this, or the accepted rows would be refused by OpenPicture.
    platform.ClearRecords();
    EXPECT_EQ(platform.OpenPicture(c.path), c.handed) << c.path;
    platform.ComposeMail("s", "b", c.path);
    // Stops here if there is no record, since front() on an empty vector is undefined.
    ASSERT_EQ(platform.Mails().size(), 1u);
    EXPECT_EQ(platform.Mails().front().attachment, c.handed ? c.path : "") << c.path;
  }
}

TEST(ShareSheet, TheClipboardIsTheFrontEndsAndWithoutOneCopyingFails) {
  DesktopPlatform desktop;
  // Has to run before a writer is set, as it checks the answer without one.
  EXPECT_FALSE(desktop.SetClipboardText("x")) << "no window, no clipboard";
  std::string clipboard;
  // The lambda plays the front end: it receives the text, stores it and returns true for success.
  desktop.SetClipboardWriter([&](const std::string& text) {
    clipboard = text;
    return true;
  });
  EXPECT_TRUE(desktop.SetClipboardText("【Quolix】で、1234点とりました。#AppQuolix"));
  EXPECT_EQ(clipboard, "【Quolix】で、1234点とりました。#AppQuolix");
}

}  // namespace

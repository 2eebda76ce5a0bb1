/*
 * Checks how the desktop's wish for less motion is read. Three text readers each answer animations
 * on, off or nothing, and ReducesMotion asks the sources in order of rank and turns the first
 * answer round: animations off means reduced motion. The tests feed the readers plain strings, lay
 * out settings files in a temporary folder, and run a small script in place of the real gsettings
 * command.
 */
#include "engine/platform/DesktopMotion.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <optional>
#include <string>

#include "app/ScopedEnv.h"
#include "support/TestTempDir.h"

namespace {

using engine::DesktopMotion;
namespace fs = std::filesystem;

// One text for one reader. An expected value of true means animations are on, false that they are
// off, and nullopt that the text does not settle it, so a lower source may decide.
struct ReaderCase {
  const char* name;
  std::optional<bool> (*read)(std::string_view);
  const char* text;
  std::optional<bool> animations;
};

TEST(DesktopMotion, ReadsEachDesktopsSwitchAndNothingElse) {
  const auto gtk = DesktopMotion::FromGtkSettings;
  const auto kde = DesktopMotion::FromKdeGlobals;
  const auto gsettings = DesktopMotion::FromGsettings;
  // For KDE the number is a duration factor: 0 switches animations off and a positive one such as
  // 0.5 keeps them on, while a negative or unreadable one counts as no answer.
  const ReaderCase cases[] = {
      {"GTK off", gtk, "[Settings]\ngtk-enable-animations=false\n", false},
      {"GTK off as 0, spaced", gtk, "[Settings]\n  gtk-enable-animations = 0\n", false},
      {"GTK on", gtk, "[Settings]\ngtk-theme-name=Adwaita\ngtk-enable-animations=true", true},
      {"GTK: the last line wins", gtk,
       "[Settings]\ngtk-enable-animations=false\ngtk-enable-animations=true\n", true},
      {"GTK: another group", gtk, "[Other]\ngtk-enable-animations=false\n", std::nullopt},
      {"GTK: commented out", gtk, "[Settings]\n#gtk-enable-animations=false\n", std::nullopt},
      {"GTK: a longer key", gtk, "[Settings]\ngtk-enable-animations-x=false\n", std::nullopt},
      {"GTK: not a boolean", gtk, "[Settings]\ngtk-enable-animations=maybe\n", std::nullopt},
      {"GTK: empty", gtk, "", std::nullopt},
      {"KDE off", kde, "[General]\nfoo=1\n[KDE]\nAnimationDurationFactor=0\n", false},
      {"KDE slower", kde, "[KDE]\nAnimationDurationFactor=0.5\n", true},
      {"KDE: not a number", kde, "[KDE]\nAnimationDurationFactor=fast\n", std::nullopt},
      {"KDE: negative", kde, "[KDE]\nAnimationDurationFactor=-1\n", std::nullopt},
      {"KDE: another group", kde, "[General]\nAnimationDurationFactor=0\n", std::nullopt},
      {"gsettings off", gsettings, "false\n", false},
      {"gsettings on", gsettings, "true\n", true},
      {"gsettings: no such key", gsettings, "", std::nullopt},
  };
  for (const ReaderCase& c : cases) EXPECT_EQ(c.read(c.text), c.animations) << c.name;
}

// Sets up a user and a system configuration folder inside a temporary one, so the real desktop's
// settings cannot affect the result.
class DesktopMotionSources : public ::testing::Test {
 protected:
  void write(const fs::path& file, const std::string& text) {
    // A file stream does not create missing folders, so they are made first.
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anything reads it. An existing file is replaced.
    std::ofstream(file) << text;
  }
  void gtk(const fs::path& config, const char* version, bool animations) {
    write(config / version / "settings.ini",
          std::string("[Settings]\ngtk-enable-animations=") + (animations ? "true" : "false"));
  }
  // By default gsettings gives no answer, which leaves the decision to the files. The lambda keeps
  // its own copy of the answer, so it stays valid after this call returns.
  DesktopMotion::Sources sources(std::optional<std::string> gsettings = std::nullopt) {
    DesktopMotion::Sources s;
    s.userConfig = user();
    s.systemConfig = {system()};
    s.gsettings = [gsettings] { return gsettings; };
    return s;
  }
  fs::path user() const { return dir_ / "home-config"; }
  fs::path system() const { return dir_ / "etc-xdg"; }

  app::testing::TestTempDir dir_;
};

// Files pile up from the lowest rank to the highest, and each new one contradicts the one before.
// The result therefore flips at every step, which shows that the newcomer decides and not some
// older file.
TEST_F(DesktopMotionSources, TheFirstSourceThatSaysAnythingDecides) {
  EXPECT_FALSE(DesktopMotion::ReducesMotion(sources())) << "nothing anywhere: full motion";

  gtk(system(), "gtk-3.0", false);
  EXPECT_TRUE(DesktopMotion::ReducesMotion(sources())) << "the system's GTK file";

  write(user() / "kdeglobals", "[KDE]\nAnimationDurationFactor=1\n");
  EXPECT_FALSE(DesktopMotion::ReducesMotion(sources())) << "the user's KDE file over the system's";

  gtk(user(), "gtk-3.0", false);
  EXPECT_TRUE(DesktopMotion::ReducesMotion(sources())) << "the user's GTK 3 file over KDE";

  gtk(user(), "gtk-4.0", true);
  EXPECT_FALSE(DesktopMotion::ReducesMotion(sources())) << "GTK 4 over GTK 3";

  EXPECT_TRUE(DesktopMotion::ReducesMotion(sources("false\n"))) << "GNOME over every file";
  EXPECT_FALSE(DesktopMotion::ReducesMotion(sources("true\n")));
  EXPECT_FALSE(DesktopMotion::ReducesMotion(sources(""))) << "a GNOME without the key: the files";
}

TEST_F(DesktopMotionSources, AFolderOrAnUnreadableFileWhereASettingsFileShouldBeSaysNothing) {
  // This sits where the higher-ranked GTK 4 file would be, so the GTK 3 file below must still get
  // its say.
  fs::create_directories(user() / "gtk-4.0" / "settings.ini");  // a folder
  gtk(user(), "gtk-3.0", false);
  EXPECT_TRUE(DesktopMotion::ReducesMotion(sources()));
}

TEST_F(DesktopMotionSources, GnomeIsAskedWithTheEnvironmentTheSourcesWereMadeWith) {
  // A stand-in gsettings that answers what its environment tells it to.
  const fs::path bin = dir_ / "bin";
  fs::create_directories(bin);
  // The script needs only /bin/sh, named in full, and echo, which the shell has built in, so it
  // runs even when PATH holds nothing but this folder.
  write(bin / "gsettings", "#!/bin/sh\necho \"$QUOLIX_TEST_ANIMATIONS\"\n");
  // A file written through a stream is not executable, and without that permission the script
  // could not be run as a command.
  ASSERT_EQ(chmod((bin / "gsettings").c_str(), 0755), 0);

  // Declared outside the block so that the sources outlive the variables they were made under.
  std::optional<DesktopMotion::Sources> made;
  {
    app::ScopedEnv path("PATH", bin.c_str());
    app::ScopedEnv answer("QUOLIX_TEST_ANIMATIONS", "false");
    made = DesktopMotion::FromEnvironment();
  }
  // The variables are gone, as when the game changes them while a job reads.
  app::ScopedEnv path("PATH", "/nonexistent");
  ASSERT_TRUE(made->gsettings);
  // The command is run only here, when PATH leads nowhere and the answer variable is no longer
  // set, so "false" can only come from the environment kept at creation. The newline from echo
  // stays in the text, as the reader's cases expect.
  EXPECT_EQ(made->gsettings(), std::optional<std::string>("false\n"));

  app::ScopedEnv empty("PATH", "");
  EXPECT_EQ(DesktopMotion::FromEnvironment().gsettings(), std::nullopt)
      << "no gsettings on the PATH: GNOME says nothing";
}

}  // namespace

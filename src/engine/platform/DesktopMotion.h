// What the desktop says about animations, for players who turned motion down
// for every program: GNOME's `enable-animations` (asked of gsettings when it
// is installed), GTK's `gtk-enable-animations` in the settings.ini of GTK 4
// and 3 (the user's over the system's), and KDE's AnimationDurationFactor of
// 0 ("animations off") in kdeglobals.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DesktopMotion {
 public:
  // Each reader: false when the text turns animations off, true when it turns
  // them on, nullopt when it says nothing about them.
  // GTK's keyfile: `gtk-enable-animations` in [Settings], a GLib boolean.
  static std::optional<bool> FromGtkSettings(std::string_view settings_ini);
  // KDE's kdeglobals: `AnimationDurationFactor` in [KDE]; 0 means off.
  static std::optional<bool> FromKdeGlobals(std::string_view kdeglobals);
  // What `gsettings get org.gnome.desktop.interface enable-animations` printed.
  static std::optional<bool> FromGsettings(std::string_view output);

  // Where to look. From the environment by default (XDG_CONFIG_HOME or
  // ~/.config, XDG_CONFIG_DIRS or /etc/xdg, and /etc). The environment is
  // copied when the sources are made, so they may be asked on another thread
  // while this one changes its variables.
  struct Sources {
    std::filesystem::path userConfig;                 // ~/.config
    std::vector<std::filesystem::path> systemConfig;  // /etc/xdg, then /etc
    // Runs gsettings and returns what it printed; nullopt when it could not run.
    std::function<std::optional<std::string>()> gsettings;
  };
  static Sources FromEnvironment();

  // Whether the first source that says anything turns animations off, in the
  // order GNOME, the user's GTK 4 and GTK 3 files, KDE, the system's GTK files.
  static bool ReducesMotion(const Sources& sources);

  // Runs gsettings (found on the PATH of `environment`, without a shell, its
  // errors discarded) with `environment` ("NAME=value" entries) and returns its
  // output; nullopt when it is not installed or failed.
  static std::optional<std::string> RunGsettings(const std::vector<std::string>& environment);
};

}  // namespace engine

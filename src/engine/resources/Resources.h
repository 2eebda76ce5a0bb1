// The game's read-only assets: finds the asset folder and loads texts and file lists from it by
// relative name.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
 public:
  // The asset folder in use: the one given to SetRoot, else the first of FindRoot's candidates
  // that exists (searched once). Empty when none exists.
  static std::filesystem::path Root();
  // Uses `root` from now on; an empty path goes back to searching.
  static void SetRoot(std::filesystem::path root);

  // "assets" beside the executable, one and two folders up, then `source_assets` (the source
  // tree's folder, known at build time): the first that is a directory.
  static std::optional<std::filesystem::path> FindRoot(const std::filesystem::path& exe_dir,
                                                       const std::filesystem::path& source_assets);
  // The folder of the running executable; empty if it cannot be told.
  static std::filesystem::path ExecutableDir();

  // A relative name of forward-slash parts that stays inside the root: not empty, not absolute,
  // no ".." part, no backslash or NUL.
  static bool IsSafeName(std::string_view name);
  // Root() joined with a safe name; nullopt for an unsafe name or with no root.
  static std::optional<std::filesystem::path> Resolve(std::string_view name);

  // The text resource `name`: the first regular file of name + ".xml", name + ".txt" and name
  // itself. nullopt when none exists or the name is unsafe.
  static std::optional<std::string> LoadText(std::string_view name);

  // Regular files directly in `folder` whose extension is one of `extensions` (".wav" or "wav",
  // any letter case; empty means every file), hidden files left out, sorted by file name.
  static std::vector<std::filesystem::path> ListFiles(
      std::string_view folder, const std::vector<std::string>& extensions = {});
};

}  // namespace engine

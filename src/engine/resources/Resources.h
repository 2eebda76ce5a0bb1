// The game's read-only assets: finds the asset folder and loads texts and file lists from it by
// relative name.
#pragma once

#include <cstdint>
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

  // The first of these that is a directory: "assets" beside the executable (a
  // build tree links the source tree's there), "../share/quolix/assets" (an
  // installed game: bin/quolix), "../assets" (test and benchmark programs one
  // folder down in a build tree). No source path is compiled in.
  static std::optional<std::filesystem::path> FindRoot(const std::filesystem::path& exe_dir);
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
  // The same, reading no more than `max_bytes` (and one byte past them, to tell): a larger
  // file comes back with no text and `tooLarge` set, without a log line.
  struct TextFile {
    std::optional<std::string> text;
    std::filesystem::path file;  // the file found; empty when there is none
    bool tooLarge = false;
  };
  static TextFile ReadText(std::string_view name, std::uintmax_t max_bytes);

  // Regular files directly in `folder` whose extension is one of `extensions` (".wav" or "wav",
  // any letter case; empty means every file), hidden files left out, sorted by file name.
  static std::vector<std::filesystem::path> ListFiles(
      std::string_view folder, const std::vector<std::string>& extensions = {});
};

}  // namespace engine

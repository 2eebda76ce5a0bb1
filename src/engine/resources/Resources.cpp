/*
 * Finds the asset folder and turns resource names into paths, texts and file lists below it.
 * LoadText goes through ReadText, and both ReadText and ListFiles go through Resolve, which checks
 * the name before joining it to Root. The root is shared by all callers and searched for on first
 * use unless SetRoot has given one. Failures come back as empty results, some with a warning in
 * the log.
 */
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/log/Log.h"

namespace engine {
namespace {

std::optional<std::filesystem::path> gRoot;  // set by SetRoot or by the first search
// Remembers that a search was made even if it found nothing, so later calls neither repeat it nor
// log again.
bool gSearched = false;

// Text resources above this size are refused rather than read into memory.
constexpr std::uintmax_t cMaxTextBytes = 64u * 1024u * 1024u;

std::string lower(std::string_view s) {
  std::string out(s);
  // std::tolower is undefined for negative values, which a plain char may hold for non-ASCII
  // bytes.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool isDirectory(const std::filesystem::path& p) {
  // With an error code the test returns false on failure instead of throwing, so a missing or
  // unreadable path counts as no directory.
  std::error_code ec;
  return std::filesystem::is_directory(p, ec);
}

bool isRegularFile(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

std::filesystem::path Resources::Root() {
  if (!gRoot && !gSearched) {
    gSearched = true;
    gRoot = FindRoot(ExecutableDir());
    if (!gRoot) Log::Warning("Resources: no asset folder found");
  }
  return gRoot.value_or(std::filesystem::path());
}

// A given root is taken as it is, without checking that it exists. For an empty one gSearched must
// be reset too, or Root would return an empty path without searching.
void Resources::SetRoot(std::filesystem::path root) {
  if (root.empty()) {
    gRoot.reset();
    gSearched = false;
  } else {
    gRoot = std::move(root);
  }
}

std::optional<std::filesystem::path> Resources::FindRoot(const std::filesystem::path& exe_dir) {
  // Joined to an empty path, the candidates would be looked up from the working directory.
  if (exe_dir.empty()) return std::nullopt;
  for (const char* place : {"assets", "../share/quolix/assets", "../assets"}) {
    // Folds ".." in the text of the path, without asking the disk: "/a/build/tests" with
    // "../assets" becomes "/a/build/assets".
    std::filesystem::path candidate = (exe_dir / place).lexically_normal();
    if (isDirectory(candidate)) return candidate;
  }
  return std::nullopt;
}

std::filesystem::path Resources::ExecutableDir() {
  std::error_code ec;
  // Linux keeps a link to the running program here; where it cannot be read, the result is empty
  // and FindRoot finds nothing.
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
}

bool Resources::IsSafeName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) {
    return false;
  }
  std::size_t start = 0;
  // Compares whole parts only: "a/../b" is refused, "a..b" is accepted. The last part ends at the
  // name's size, which puts start one past it and ends the loop.
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

std::optional<std::filesystem::path> Resources::Resolve(std::string_view name) {
  if (!IsSafeName(name)) {
    Log::Warning("Resources: refused resource name outside the assets: " + std::string(name));
    return std::nullopt;
  }
  std::filesystem::path root = Root();
  if (root.empty()) return std::nullopt;
  return root / std::filesystem::path(std::string(name));
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
  TextFile found = ReadText(name, cMaxTextBytes);
  if (found.tooLarge)
    Log::Warning("Resources: " + found.file.string() + " is too large to load as text");
  return std::move(found.text);
}

Resources::TextFile Resources::ReadText(std::string_view name, std::uintmax_t max_bytes) {
  TextFile found;
  std::optional<std::filesystem::path> base = Resolve(name);
  if (!base) return found;
  for (const char* extension : {".xml", ".txt", ""}) {
    std::filesystem::path file = *base;
    // Appended rather than replaced, so a name with a dot keeps it: "ui.main" is tried as
    // "ui.main.xml" first.
    file += extension;
    if (!isRegularFile(file)) continue;
    // The first file found decides: if it is too large or cannot be read, the remaining extensions
    // are not tried.
    found.file = file;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size > max_bytes) {
      // An error and an excessive size share this exit; only the size sets tooLarge, and only the
      // error is logged.
      found.tooLarge = !ec;
      if (ec) Log::Warning("Resources: could not read " + file.string());
      return found;
    }
    // Read in pieces up to one byte past the limit, so a file that grew since its size was
    // taken is still not read whole.
    std::ifstream in(file, std::ios::binary);
    std::string text;
    text.reserve(static_cast<std::size_t>(size));
    char piece[64 * 1024];
    // With a limit of 10, at most 11 bytes are asked for; holding 11 ends the loop and proves the
    // file too large.
    while (in && text.size() <= max_bytes) {
      in.read(piece, static_cast<std::streamsize>(
                         std::min<std::uintmax_t>(sizeof piece, max_bytes + 1 - text.size())));
      // The last read usually comes up short and fails the stream, so only the bytes counted by
      // gcount are added.
      text.append(piece, static_cast<std::size_t>(in.gcount()));
    }
    // Only bad() is tested, since reaching the end of the file sets the fail bit as well.
    if (in.bad()) {
      Log::Warning("Resources: could not read " + file.string());
      return found;
    }
    if (text.size() > max_bytes) {
      found.tooLarge = true;
      return found;
    }
    found.text = std::move(text);
    return found;
  }
  return found;
}

std::vector<std::filesystem::path> Resources::ListFiles(
    std::string_view folder, const std::vector<std::string>& extensions) {
  std::vector<std::filesystem::path> files;
  std::optional<std::filesystem::path> dir = Resolve(folder);
  if (!dir || !isDirectory(*dir)) return files;

  std::vector<std::string> wanted;
  for (const std::string& e : extensions) {
    // Brings "WAV" and ".wav" to the same ".wav". An empty entry stays empty and matches files
    // without an extension.
    wanted.push_back(lower(e.empty() || e.front() == '.' ? e : "." + e));
  }
  std::error_code ec;
  // Stepping with an error code ends the loop on failure instead of throwing, and the files
  // gathered so far are returned.
  for (auto it = std::filesystem::directory_iterator(*dir, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::filesystem::path& path = it->path();
    if (path.filename().string().starts_with('.') || !isRegularFile(path)) continue;
    if (!wanted.empty() &&
        std::find(wanted.begin(), wanted.end(), lower(path.extension().string())) == wanted.end()) {
      continue;
    }
    files.push_back(path);
  }
  // A directory is read in no particular order; sorting makes the result repeatable.
  std::sort(files.begin(), files.end(),
            [](const auto& a, const auto& b) { return a.filename() < b.filename(); });
  return files;
}

}  // namespace engine

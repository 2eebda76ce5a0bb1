// One game at a time per data folder: a write lock on "quolix.lock" in the folder, held for
// as long as the process lives. The kernel drops it when the process ends, however it ends
// (a crash or SIGKILL included), so a lock is never left behind. The file names the process
// that holds it and how it runs ("window" or "headless"), so a second launch can tell the
// player which copy has the folder and ask a window to come forward.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class StoreLock {
 public:
  static constexpr const char* cFileName = "quolix.lock";

  // Who holds a folder: the process and how it runs.
  struct Holder {
    pid_t pid = 0;
    std::string mode;  // "window", "headless", or empty when the file does not say
  };

  // Takes the lock of `folder` (made when missing) for a process that runs as `mode`.
  static StoreLock Take(const std::filesystem::path& folder, std::string mode);
  // A lock that holds nothing and stops nothing (a store in memory).
  StoreLock() = default;
  StoreLock(StoreLock&& other) noexcept;
  StoreLock& operator=(StoreLock&& other) noexcept;
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;
  ~StoreLock();

  // This process holds the folder.
  bool Held() const { return fd_ >= 0; }
  // Another process holds it (who, when it could be told).
  const std::optional<Holder>& HeldBy() const { return heldBy_; }
  // Neither: the lock file could not be made or opened (a folder that cannot be written).
  // Nothing stops this process then; the store itself will not open for writing either.
  const std::string& Problem() const { return problem_; }

  // Whether the lock still guards the folder: false once the folder or the lock file was
  // deleted or replaced (the lock then sits on a file nobody else opens).
  bool StillGuards() const;
  // Takes the lock again on the folder as it is now; false when another process has it.
  bool Retake();

  const std::filesystem::path& Folder() const { return folder_; }

 private:
  void release_();

  std::filesystem::path folder_;
  std::string mode_;
  int fd_ = -1;
  std::optional<Holder> heldBy_;
  std::string problem_;
};

}  // namespace engine

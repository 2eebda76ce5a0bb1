#include "engine/prefs/StoreLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>
#include <utility>

namespace engine {
namespace {

namespace fs = std::filesystem;

struct flock wholeFile(short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;  // to the end, however long
  return lock;
}

// What the holder wrote in the file: "PID MODE".
std::string modeWritten(int fd, pid_t pid) {
  char buf[64] = {};
  const ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
  if (n <= 0) return {};
  const std::string_view text(buf, static_cast<std::size_t>(n));
  pid_t written = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), written);
  if (ec != std::errc{} || written != pid || end == text.data() + text.size() || *end != ' ')
    return {};
  std::string_view mode = text.substr(static_cast<std::size_t>(end - text.data()) + 1);
  mode = mode.substr(0, mode.find('\n'));
  return mode == "window" || mode == "headless" ? std::string(mode) : std::string();
}

}  // namespace

StoreLock StoreLock::Take(const fs::path& folder, std::string mode) {
  StoreLock lock;
  lock.folder_ = folder;
  lock.mode_ = std::move(mode);
  lock.Retake();
  return lock;
}

StoreLock::StoreLock(StoreLock&& other) noexcept { *this = std::move(other); }

StoreLock& StoreLock::operator=(StoreLock&& other) noexcept {
  if (this != &other) {
    release_();
    folder_ = std::move(other.folder_);
    mode_ = std::move(other.mode_);
    fd_ = std::exchange(other.fd_, -1);
    heldBy_ = std::move(other.heldBy_);
    problem_ = std::move(other.problem_);
  }
  return *this;
}

StoreLock::~StoreLock() { release_(); }

void StoreLock::release_() {
  // Closing the file drops the lock (and it is the only descriptor of it this process has).
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool StoreLock::Retake() {
  release_();
  heldBy_.reset();
  problem_.clear();
  std::error_code ec;
  fs::create_directories(folder_, ec);
  const fs::path file = folder_ / cFileName;
  // O_NOFOLLOW: the lock is a file of the folder's own, never one a link points to.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    problem_ = "cannot open " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  struct flock lock = wholeFile(F_WRLCK);
  if (fcntl(fd, F_SETLK, &lock) != 0) {
    struct flock who = wholeFile(F_WRLCK);
    Holder holder;
    if (fcntl(fd, F_GETLK, &who) == 0 && who.l_type != F_UNLCK) {
      holder.pid = who.l_pid;
      holder.mode = modeWritten(fd, who.l_pid);
    }
    heldBy_ = holder;
    ::close(fd);
    return false;
  }
  fd_ = fd;
  const std::string says = std::to_string(getpid()) + " " + mode_ + "\n";
  if (ftruncate(fd_, 0) != 0 || pwrite(fd_, says.data(), says.size(), 0) < 0) {
    // Who holds it is only information; the lock itself holds.
  }
  return true;
}

bool StoreLock::StillGuards() const {
  if (fd_ < 0) return false;
  struct stat open {
  }, named{};
  if (fstat(fd_, &open) != 0) return false;
  const fs::path file = folder_ / cFileName;
  if (lstat(file.c_str(), &named) != 0) return false;
  return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

}  // namespace engine

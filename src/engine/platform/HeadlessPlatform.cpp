#include "engine/platform/HeadlessPlatform.h"

#include <unistd.h>

#include <system_error>

namespace engine {
namespace {

std::filesystem::path ownTempFolder() {
  std::error_code ec;
  std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
  if (ec) tmp = "/tmp";
  return tmp / ("quolix-headless-" + std::to_string(getpid()));
}

}  // namespace

HeadlessPlatform::HeadlessPlatform(std::filesystem::path data_dir) {
  SetPersistentDataPath(data_dir.empty() ? ownTempFolder() : std::move(data_dir));
}

bool HeadlessPlatform::OpenURL(std::string_view url) {
  openedUrls_.emplace_back(url);
  return true;
}

void HeadlessPlatform::Share(std::string_view text, std::string_view image_path,
                             std::string_view link) {
  shares_.push_back({std::string(text), std::string(image_path), std::string(link)});
}

std::optional<HeadlessPlatform::ShareRecord> HeadlessPlatform::LastShare() const {
  if (shares_.empty()) return std::nullopt;
  return shares_.back();
}

void HeadlessPlatform::ClearRecords() {
  openedUrls_.clear();
  shares_.clear();
}

}  // namespace engine

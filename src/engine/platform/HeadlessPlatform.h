// The platform for tests and the headless driver: links and shares are recorded instead of
// opened, the network and language come from overrides, and no process is started.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"

namespace engine {

class HeadlessPlatform : public Platform {
 public:
  struct ShareRecord {
    std::string text;
    std::string imagePath;
    std::string link;
    bool operator==(const ShareRecord&) const = default;
  };

  // `data_dir` is the persistent data folder; empty picks a folder of its own under the
  // system's temporary folder. Network reachable and "en" until overridden.
  explicit HeadlessPlatform(std::filesystem::path data_dir = {});

  // Records the link; returns true, as a system would take any link.
  bool OpenURL(std::string_view url) override;
  void Share(std::string_view text, std::string_view image_path,
             std::string_view link = {}) override;

  const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }
  const std::vector<ShareRecord>& Shares() const { return shares_; }
  std::optional<ShareRecord> LastShare() const;
  void ClearRecords();

 protected:
  bool detectNetworkReachable_() override { return true; }
  std::string detectLanguage_() const override { return "en"; }

 private:
  std::vector<std::string> openedUrls_;
  std::vector<ShareRecord> shares_;
};

}  // namespace engine

// The platform for tests and the headless driver: links, shares and the share panel's choices
// are recorded instead of carried out (a share still shows the share panel when one is set),
// the network and language come from overrides, and no process is started.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/platform/TempFolder.h"

namespace engine {

class HeadlessPlatform : public Platform {
 public:
  using ShareRecord = ShareContent;
  struct MailRecord {
    std::string subject;
    std::string body;
    std::string attachment;
    bool operator==(const MailRecord&) const = default;
  };

  // `data_dir` is the persistent data folder; empty makes a folder of its own under the
  // system's temporary folder (TempFolder: new, owner-only), removed with the platform.
  // Network reachable and "en" until overridden.
  explicit HeadlessPlatform(std::filesystem::path data_dir = {});
  ~HeadlessPlatform() override;

  // Records the link; returns true, as a system would take any link.
  bool OpenURL(std::string_view url) override;
  void Share(std::string_view text, std::string_view image_path,
             std::string_view link = {}) override;
  bool SetClipboardText(std::string_view text) override;
  // Recorded when the picture is the game's own, refused otherwise (as on the desktop).
  bool OpenPicture(std::string_view path) override;
  bool ComposeMail(std::string_view subject, std::string_view body,
                   std::string_view attachment) override;

  const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }
  const std::vector<ShareRecord>& Shares() const { return shares_; }
  const std::string& ClipboardText() const { return clipboard_; }
  const std::vector<std::string>& OpenedPictures() const { return openedPictures_; }
  const std::vector<MailRecord>& Mails() const { return mails_; }
  std::optional<ShareRecord> LastShare() const;
  void ClearRecords();

 protected:
  bool detectNetworkReachable_() override { return true; }
  std::string detectLanguage_() const override { return "en"; }

 private:
  std::vector<std::string> openedUrls_;
  std::vector<ShareRecord> shares_;
  std::string clipboard_;
  std::vector<std::string> openedPictures_;
  std::vector<MailRecord> mails_;
  std::unique_ptr<TempFolder> ownFolder_;  // the data folder when none was given
};

}  // namespace engine

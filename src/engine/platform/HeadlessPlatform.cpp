/*
 * Keeps the outcome of each link, share, clipboard, picture and mail call in member lists so that
 * a test can read back what the game asked for. A share also goes to the share panel when one is
 * set. Pictures and attachments first pass the base class's IsOwnCapture test, so they count only
 * after RequestScreenshot named them and the file exists in the data folder. The constructor
 * settles that folder before anything can ask for it.
 */
#include "engine/platform/HeadlessPlatform.h"

#include <system_error>

namespace engine {
HeadlessPlatform::HeadlessPlatform(std::filesystem::path data_dir) {
  if (data_dir.empty()) {
    ownFolder_ = std::make_unique<TempFolder>("quolix-headless-");
    // Without a folder of its own the run saves nothing rather than use a guessable one.
    data_dir = ownFolder_->Made() ? ownFolder_->path() : std::filesystem::path("/dev/null/quolix");
  }
  // This only stores the path; the folder itself is created at the first PersistentDataPath call.
  SetPersistentDataPath(std::move(data_dir));
}

HeadlessPlatform::~HeadlessPlatform() = default;

bool HeadlessPlatform::OpenURL(std::string_view url) {
  openedUrls_.emplace_back(url);
  return true;
}

void HeadlessPlatform::Share(std::string_view text, std::string_view image_path,
                             std::string_view link) {
  shares_.push_back(shareContent_(text, image_path, link));
  // The panel gets a reference into shares_, valid only until the next Share or ClearRecords
  // changes the list.
  if (ShareSheet* sheet = shareSheet()) sheet->Show(shares_.back());
}

bool HeadlessPlatform::SetClipboardText(std::string_view text) {
  clipboard_ = text;
  return true;
}

bool HeadlessPlatform::OpenPicture(std::string_view path) {
  if (!IsOwnCapture(path)) return false;
  openedPictures_.emplace_back(path);
  return true;
}

bool HeadlessPlatform::ComposeMail(std::string_view subject, std::string_view body,
                                   std::string_view attachment) {
  // An attachment that is not the game's own capture is dropped, but the mail is still recorded,
  // with an empty attachment.
  if (!attachment.empty() && !IsOwnCapture(attachment)) attachment = {};
  mails_.push_back({std::string(subject), std::string(body), std::string(attachment)});
  return true;
}

std::optional<HeadlessPlatform::ShareRecord> HeadlessPlatform::LastShare() const {
  if (shares_.empty()) return std::nullopt;
  return shares_.back();
}

// Forgets the records only; the data folder, its files and the capture names stay as they are.
void HeadlessPlatform::ClearRecords() {
  openedUrls_.clear();
  shares_.clear();
  clipboard_.clear();
  openedPictures_.clear();
  mails_.clear();
}

}  // namespace engine

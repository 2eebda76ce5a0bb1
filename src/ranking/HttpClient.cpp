#include "ranking/HttpClient.h"

#include <curl/curl.h>

#include <mutex>
#include <utility>

#include "engine/platform/UrlPolicy.h"

struct HttpClient::Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  HttpRequest request;
  HttpResponse response;
  Callback done;
  std::size_t maxBodyBytes = 0;
  bool tooLarge = false;
  char errorText[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }
};

namespace {

void globalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

std::size_t HttpClient::writeBody_(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  if (t->response.body.size() + n > t->maxBodyBytes) {
    t->tooLarge = true;
    return 0;  // aborts the transfer
  }
  t->response.body.append(data, n);
  return n;
}

HttpClient::HttpClient() : HttpClient(Options{}) {}

HttpClient::HttpClient(Options options) : options_(options) {
  globalInit();
  multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
  for (auto& [easy, transfer] : transfers_) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(easy));
  }
  transfers_.clear();
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpClient::Send(HttpRequest request, Callback done) {
  std::string why;
  if (!engine::UrlPolicy::Allows(request.url, engine::UrlPolicy::Use::Send, &why)) {
    HttpResponse refused;
    refused.transportCode = HttpResponse::cRefusedUrl;
    refused.transportError = "refused URL: " + why;
    refused_.emplace_back(std::move(refused), std::move(done));
    return;
  }
  auto t = std::make_unique<Transfer>();
  t->request = std::move(request);
  t->done = std::move(done);
  t->maxBodyBytes = options_.maxBodyBytes;
  t->easy = curl_easy_init();
  CURL* e = t->easy;
  const HttpRequest& r = t->request;
  curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, options_.totalTimeoutMs);
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.maxBodyBytes));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, writeBody_);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  if (r.method == "POST" || r.method == "PUT") {
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.c_str());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
  } else if (r.method != "GET") {
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
  }
  // No "Expect: 100-continue" round trip for small bodies.
  t->headers = curl_slist_append(t->headers, "Expect:");
  for (const std::string& h : r.headers) t->headers = curl_slist_append(t->headers, h.c_str());
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
  curl_multi_add_handle(static_cast<CURLM*>(multi_), e);
  transfers_.emplace(e, std::move(t));
}

void HttpClient::finish_(Transfer& t, int code) {
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &t.response.status);
  if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    t.response.transportCode = HttpResponse::cTooLarge;
    t.response.transportError = "answer larger than " + std::to_string(t.maxBodyBytes) + " bytes";
    t.response.body.clear();
  } else if (code != CURLE_OK) {
    t.response.transportCode = code;
    t.response.transportError =
        t.errorText[0] ? t.errorText : curl_easy_strerror(static_cast<CURLcode>(code));
    t.response.body.clear();
  }
}

void HttpClient::Poll() {
  std::vector<std::pair<HttpResponse, Callback>> ended;
  ended.swap(refused_);
  if (!transfers_.empty()) {
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      auto it = transfers_.find(msg->easy_handle);
      if (it == transfers_.end()) continue;
      std::unique_ptr<Transfer> t = std::move(it->second);
      transfers_.erase(it);
      curl_multi_remove_handle(multi, t->easy);
      finish_(*t, msg->data.result);
      ended.emplace_back(std::move(t->response), std::move(t->done));
    }
  }
  for (auto& [response, done] : ended) {
    if (done) done(response);
  }
}

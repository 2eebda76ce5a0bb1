#include "ranking/HttpClient.h"

#include <curl/curl.h>

#include <utility>

#include "engine/platform/UrlPolicy.h"
#include "ranking/CurlLibrary.h"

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
    if (easy) curl().EasyCleanup(easy);
    if (headers) curl().SlistFreeAll(headers);
  }

  // A transfer exists only once the library has loaded.
  static const CurlLibrary& curl() { return *CurlLibrary::Get(); }
};

std::size_t HttpClient::writeBody_(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  if (t->response.body.size() + n > t->maxBodyBytes) {
    // Tells finish_ why the transfer failed, since libcurl itself reports only a write error.
    t->tooLarge = true;
    return 0;  // aborts the transfer
  }
  t->response.body.append(data, n);
  return n;
}

HttpClient::HttpClient() : HttpClient(Options{}) {}

// libcurl is loaded by the first request, not here: a client is made with the ranking's
// backend, and only a request needs the library.
HttpClient::HttpClient(Options options) : options_(options) {}

HttpClient::~HttpClient() {
  if (!multi_) return;
  const CurlLibrary& curl = *CurlLibrary::Get();
  for (auto& [easy, transfer] : transfers_) {
    curl.MultiRemoveHandle(static_cast<CURLM*>(multi_), static_cast<CURL*>(easy));
  }
  transfers_.clear();
  curl.MultiCleanup(static_cast<CURLM*>(multi_));
}

void HttpClient::Send(HttpRequest request, Callback done) {
  auto refuse = [&](std::string why) {
    HttpResponse refused;
    refused.transportCode = HttpResponse::cRefusedUrl;
    refused.transportError = std::move(why);
    refused_.emplace_back(std::move(refused), std::move(done));
  };
  std::string why;
  if (!engine::UrlPolicy::Allows(request.url, engine::UrlPolicy::Use::Send, &why)) {
    refuse("refused URL: " + why);
    return;
  }
  // The library loads with the first request that may be sent.
  const CurlLibrary* library = CurlLibrary::Get();
  if (!library) {
    refuse("cannot send: " + CurlLibrary::Error());
    return;
  }
  const CurlLibrary& curl = *library;
  if (!multi_) multi_ = curl.MultiInit();
  auto t = std::make_unique<Transfer>();
  t->request = std::move(request);
  t->done = std::move(done);
  t->maxBodyBytes = options_.maxBodyBytes;
  t->easy = curl.EasyInit();
  CURL* e = t->easy;
  const HttpRequest& r = t->request;
  curl.EasySetopt(e, CURLOPT_URL, r.url.c_str());
  curl.EasySetopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl.EasySetopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl.EasySetopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl.EasySetopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl.EasySetopt(e, CURLOPT_NOSIGNAL, 1L);
  curl.EasySetopt(e, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
  curl.EasySetopt(e, CURLOPT_TIMEOUT_MS,
                  r.totalTimeoutMs > 0 ? r.totalTimeoutMs : options_.totalTimeoutMs);
  curl.EasySetopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.maxBodyBytes));
  curl.EasySetopt(e, CURLOPT_WRITEFUNCTION, writeBody_);
  curl.EasySetopt(e, CURLOPT_WRITEDATA, t.get());
  curl.EasySetopt(e, CURLOPT_ERRORBUFFER, t->errorText);
  curl.EasySetopt(e, CURLOPT_ACCEPT_ENCODING, "");
  if (r.method == "POST" || r.method == "PUT") {
    curl.EasySetopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    curl.EasySetopt(e, CURLOPT_POSTFIELDS, r.body.c_str());
    curl.EasySetopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
  } else if (r.method != "GET") {
    curl.EasySetopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
  }
  // No "Expect: 100-continue" round trip for small bodies.
  t->headers = curl.SlistAppend(t->headers, "Expect:");
  for (const std::string& h : r.headers) t->headers = curl.SlistAppend(t->headers, h.c_str());
  curl.EasySetopt(e, CURLOPT_HTTPHEADER, t->headers);
  curl.MultiAddHandle(static_cast<CURLM*>(multi_), e);
  transfers_.emplace(e, std::move(t));
}

void HttpClient::finish_(Transfer& t, int code) {
  const CurlLibrary& curl = *CurlLibrary::Get();
  curl.EasyGetinfo(t.easy, CURLINFO_RESPONSE_CODE, &t.response.status);
  if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    t.response.transportCode = HttpResponse::cTooLarge;
    t.response.transportError = "answer larger than " + std::to_string(t.maxBodyBytes) + " bytes";
    t.response.body.clear();
  } else if (code != CURLE_OK) {
    t.response.transportCode = code;
    t.response.transportError =
        t.errorText[0] ? t.errorText : curl.EasyStrerror(static_cast<CURLcode>(code));
    t.response.body.clear();
  }
}

void HttpClient::Poll() {
  std::vector<std::pair<HttpResponse, Callback>> ended;
  ended.swap(refused_);
  if (!transfers_.empty()) {
    const CurlLibrary& curl = *CurlLibrary::Get();
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl.MultiPerform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl.MultiInfoRead(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      auto it = transfers_.find(msg->easy_handle);
      if (it == transfers_.end()) continue;
      std::unique_ptr<Transfer> t = std::move(it->second);
      transfers_.erase(it);
      curl.MultiRemoveHandle(multi, t->easy);
      finish_(*t, msg->data.result);
      ended.emplace_back(std::move(t->response), std::move(t->done));
    }
  }
  for (auto& [response, done] : ended) {
    if (done) done(response);
  }
}

// The game's HTTP client: requests run on libcurl's multi interface and advance only
// when Poll() is called (once per frame, on the main thread), so no frame waits on the
// network and every completion callback runs on the main thread, from Poll().
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct HttpRequest {
  std::string method = "GET";  // GET, POST or PUT
  std::string url;
  std::vector<std::string> headers;  // "Name: value"
  std::string body;
  long totalTimeoutMs = 0;  // for this request, over the client's; 0 keeps the client's
};

struct HttpResponse {
  long status = 0;  // the HTTP status, 0 when no answer came
  std::string body;
  // Why no complete answer came: a libcurl error (timeout, refused, TLS...), an answer
  // larger than the limit, or a URL this client will not use. Empty on success.
  std::string transportError;
  int transportCode = 0;  // the CURLcode, or one of the codes below
  bool Answered() const { return transportError.empty(); }

  static constexpr int cRefusedUrl = -1;
  static constexpr int cTooLarge = -2;
};

class HttpClient {
 public:
  struct Options {
    long connectTimeoutMs = 5000;  // to have a connection (DNS and TLS included)
    long totalTimeoutMs = 15000;   // for the whole request, from the first Poll()
    std::size_t maxBodyBytes = 1 << 20;
  };
  using Callback = std::function<void(const HttpResponse&)>;

  HttpClient();
  explicit HttpClient(Options options);
  ~HttpClient();  // abandons what is in flight; its callbacks never run
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts a request; `done` runs from a later Poll(), never from Send() itself, also when
  // the request is refused at once: its URL must pass engine::UrlPolicy for sending (plain http
  // only to this machine); https is sent with the certificate and host name verified.
  void Send(HttpRequest request, Callback done);
  // Advances every request without blocking and runs the callbacks of those that ended.
  // A callback may Send() again.
  void Poll();
  std::size_t InFlight() const { return transfers_.size() + refused_.size(); }

 private:
  struct Transfer;
  static std::size_t writeBody_(char* data, std::size_t size, std::size_t count, void* user);
  void finish_(Transfer& transfer, int code);

  Options options_;
  void* multi_ = nullptr;                                 // CURLM*
  std::map<void*, std::unique_ptr<Transfer>> transfers_;  // by CURL* easy handle
  std::vector<std::pair<HttpResponse, Callback>> refused_;
};

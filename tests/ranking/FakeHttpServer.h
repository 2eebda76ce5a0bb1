// An HTTP server on a loopback port inside the test process, on a thread of its own: each
// request goes to a handler that answers with a status and a body, or with raw bytes
// (garbage, a truncated answer), or not at all (the connection stays open and silent).
// Requests are recorded for the test to inspect.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ranking_testing {

// Runs a small HTTP/1.1 server on one background thread that multiplexes the listening socket and
// its clients with poll(). Bytes read from a client gather in its buffer until a whole request is
// there; it is then parsed, recorded and passed to the handler, whose reply is sent before the
// connection is closed. The handler and the recorded requests are shared with the test thread
// under one mutex, while the client list belongs to the server thread until the destructor has
// joined it.
struct FakeRequest {
  std::string method;
  std::string target;                          // path and query, as sent
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
  // The lookup is exact, so the name must be given in lower case. An absent header reads the same
  // as an empty one.
  std::string Header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? "" : it->second;
  }
};

struct FakeReply {
  int status = 200;
  std::string body;
  std::string raw;      // when set, sent as it is instead of an HTTP answer, then closed
  bool silent = false;  // never answer; the connection stays open
  static FakeReply Json(int status, std::string body) {
    FakeReply r;
    r.status = status;
    r.body = std::move(body);
    return r;
  }
  static FakeReply Raw(std::string bytes) {
    FakeReply r;
    r.raw = std::move(bytes);
    return r;
  }
  static FakeReply Silent() {
    FakeReply r;
    r.silent = true;
    return r;
  }
};

// A loopback port with nothing listening on it (bound for a moment, then released).
inline int ClosedLoopbackPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // The port stays zero here, so bind() lets the system pick a free one and getsockname() tells
  // which.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

class FakeHttpServer {
 public:
  using Handler = std::function<FakeReply(const FakeRequest&)>;

  // The handler runs on the server thread, so whatever it captures by reference must outlive the
  // server.
  explicit FakeHttpServer(Handler handler) : handler_(std::move(handler)) {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listen_, 16);
    socklen_t len = sizeof addr;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started last, because run_() uses the listening socket at once.
    thread_ = std::thread([this] { run_(); });
  }
  ~FakeHttpServer() {
    // The loop sees the flag after at most one 10 ms poll timeout once it is idle. The descriptors
    // are closed only after the join, when nothing else uses them.
    stop_ = true;
    thread_.join();
    for (auto& c : clients_) ::close(c.fd);
    ::close(listen_);
  }
  FakeHttpServer(const FakeHttpServer&) = delete;
  FakeHttpServer& operator=(const FakeHttpServer&) = delete;

  int Port() const { return port_; }
  std::string Url(const std::string& path = "") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  // Returns a copy taken under the lock, so the test can inspect it while the server goes on
  // recording.
  std::vector<FakeRequest> Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  void SetHandler(Handler handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
  }

 private:
  struct Client {
    int fd;
    std::string in;
    bool silent = false;
  };

  void run_() {
    while (!stop_) {
      // Entry 0 is the listener, so the client at index i - 1 has its poll result at entry i.
      std::vector<pollfd> fds{{listen_, POLLIN, 0}};
      for (auto& c : clients_) fds.push_back({c.fd, POLLIN, 0});
      if (::poll(fds.data(), fds.size(), 10) <= 0) continue;
      if (fds[0].revents & POLLIN) {
        // A new client is appended, so the existing indexes still match; it has no entry in fds
        // yet and is first read in the next round.
        int fd = ::accept(listen_, nullptr, nullptr);
        if (fd >= 0) clients_.push_back(Client{fd, "", false});
      }
      for (std::size_t i = 1; i < fds.size(); ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        Client& c = clients_[i - 1];
        char buf[4096];
        ssize_t n = ::read(c.fd, buf, sizeof buf);
        if (n <= 0) {
          ::close(c.fd);
          // Only marked here: erasing inside the loop would shift the later clients away from
          // their poll entries.
          c.fd = -1;
          continue;
        }
        c.in.append(buf, static_cast<std::size_t>(n));
        // A silent client is still read, so that its hang-up is noticed, but it gets no further
        // answers.
        if (!c.silent) serve_(c);
      }
      std::erase_if(clients_, [](const Client& c) { return c.fd < 0; });
    }
  }

  // Answers one complete request in the client's buffer, if there is one.
  void serve_(Client& c) {
    const auto end = c.in.find("\r\n\r\n");
    if (end == std::string::npos) return;
    FakeRequest r;
    const std::string head = c.in.substr(0, end);
    std::size_t pos = head.find("\r\n");
    const std::string line = head.substr(0, pos);
    // The target lies between the first and the last space: in "PUT /a HTTP/1.1" these are at 3
    // and 6, which gives two characters from index 4.
    const auto sp1 = line.find(' '), sp2 = line.rfind(' ');
    r.method = line.substr(0, sp1);
    r.target = line.substr(sp1 + 1, sp2 - sp1 - 1);
    // pos stands on the line break before the next header. The last header has no break after it,
    // so next becomes npos, the rest is taken and the loop ends.
    while (pos != std::string::npos && pos < head.size()) {
      const std::size_t next = head.find("\r\n", pos + 2);
      const std::string h =
          head.substr(pos + 2, next == std::string::npos ? std::string::npos : next - pos - 2);
      const auto colon = h.find(':');
      if (colon != std::string::npos) {
        std::string name = h.substr(0, colon);
        for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        std::string value = h.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.erase(0, 1);
        r.headers[name] = value;
      }
      pos = next;
    }
    const std::size_t length =
        r.headers.count("content-length") ? std::stoul(r.headers["content-length"]) : 0;
    // The body is still arriving: nothing has been consumed, so the next read parses the request
    // again from its start. With the blank line at 60 and a length of 11, 75 bytes are needed.
    if (c.in.size() < end + 4 + length) return;
    r.body = c.in.substr(end + 4, length);
    c.in.erase(0, end + 4 + length);
    FakeReply reply;
    {
      // The request is recorded before any answer leaves, so a test that has its answer also finds
      // the request. The lock is held during the handler, which therefore must not call Requests()
      // or SetHandler() on this server.
      std::lock_guard lock(mutex_);
      requests_.push_back(r);
      reply = handler_(r);
    }
    if (reply.silent) {
      c.silent = true;
      return;
    }
    std::string out = reply.raw;
    // An empty raw means an ordinary answer, so raw bytes must hold at least one byte to be used.
    if (out.empty()) {
      out = "HTTP/1.1 " + std::to_string(reply.status) +
            " Status\r\nContent-Type: application/json\r\nContent-Length: " +
            std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body;
    }
    std::size_t sent = 0;
    while (sent < out.size()) {
      // send() may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that
      // has gone away into an error instead of a SIGPIPE that would end the test process.
      ssize_t n = ::send(c.fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    ::close(c.fd);
    c.fd = -1;
  }

  Handler handler_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::vector<Client> clients_;
  // Guards handler_ and requests_; mutable so that the const Requests() can lock it.
  mutable std::mutex mutex_;
  std::vector<FakeRequest> requests_;
};

}  // namespace ranking_testing

/*
 * Exercises HttpClient against small servers on the loopback interface, each run by a thread of
 * its own. A request goes in through send(), and its answer comes back as a callback on the
 * main-thread queue, so a test sees nothing until it drains that queue; fetch() does both for a
 * single request. The client is a singleton, which is why the fixture shortens its time-outs
 * before each test and shuts it down afterwards. The later tests cover shutdown: while a transfer
 * hangs, with requests still waiting, and against a second thread that keeps sending.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Ref.h"
#include "engine/platform/HttpClient.h"

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;

namespace {

// A one-connection-at-a-time HTTP server on 127.0.0.1 with a scripted answer.
class TestServer {
 public:
  // Answer replies to each complete request and closes the connection. Silent reads the request
  // and then says nothing, which leaves the client waiting until it times out or gives up.
  enum class Mode { Answer, Silent };

  // The socket is already listening when the constructor returns, so a client may connect before
  // the thread reaches accept(); the connection waits in the backlog.
  explicit TestServer(Mode mode = Mode::Answer, int status = 200, std::string body = "ok")
      : mode_(mode), status_(status), body_(std::move(body)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, so several servers can run side by side.
    // getsockname() then tells which one it chose.
    a.sin_port = 0;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 8);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    // Started last, when the socket and the port are set and the other members are constructed,
    // since loop() uses them at once.
    thread_ = std::thread([this] { loop(); });
  }
  ~TestServer() {
    // waitReadable() looks at this flag at least every 20 ms, so the join is short even with a
    // client still connected. The socket is closed only after the join, because the thread polls
    // it until then.
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  std::string url(const std::string& path = "/x") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  std::string lastRequest() {
    std::lock_guard<std::mutex> l(m_);
    return request_;
  }

 private:
  // Waits in slices of 20 ms so that a stop is noticed without traffic. True can also mean that
  // the peer hung up or an error is pending; the following accept() or recv() finds that out.
  // False is returned only when the server is stopping.
  bool waitReadable(int fd) {
    while (!stop_) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 20) > 0) return true;
    }
    return false;
  }

  void loop() {
    // Connections are handled one after another, so a second client waits in the backlog until the
    // first is done.
    while (waitReadable(fd_)) {
      int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      std::string req;
      char buf[4096];
      // Read the head, then Content-Length bytes of body.
      size_t want = std::string::npos;
      while (waitReadable(c)) {
        // One recv() may bring part of the head or the head together with body bytes, so
        // everything is collected in req and searched again after each read. While want is npos,
        // the end of the head has not been seen.
        ssize_t n = ::recv(c, buf, sizeof buf, 0);
        if (n <= 0) break;
        req.append(buf, static_cast<size_t>(n));
        size_t end = req.find("\r\n\r\n");
        if (end != std::string::npos && want == std::string::npos) {
          size_t cl = req.find("Content-Length: ");
          // The 4 skips the blank line that ends the head, and 16 is the length of
          // "Content-Length: ". With the head ending at 100 and a length of 25, want is 100 + 4 +
          // 25 = 129. A match after the head belongs to the body and is ignored; without the
          // header the request ends with its head.
          want = end + 4 + (cl != std::string::npos && cl < end ? std::stoul(req.substr(cl + 16)) : 0);
        }
        if (want != std::string::npos && req.size() >= want) break;
      }
      {
        // Stored before the answer goes out, so a test that has its response can rely on
        // lastRequest() being that request.
        std::lock_guard<std::mutex> l(m_);
        request_ = req;
      }
      if (mode_ == Mode::Silent) {
        // Holds the connection open until the client closes it, seen as recv() returning 0, or
        // until the server stops.
        while (waitReadable(c)) {
          if (::recv(c, buf, sizeof buf, 0) <= 0) break;
        }
      } else {
        std::string resp = "HTTP/1.1 " + std::to_string(status_) + " X\r\nContent-Length: " +
                           std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_;
        size_t off = 0;
        while (off < resp.size()) {
          // send() may take only part of the data, hence the offset. MSG_NOSIGNAL matters when a
          // client hangs up early, as one may on an answer over its cap: the write then fails here
          // instead of ending the whole test program with SIGPIPE.
          ssize_t n = ::send(c, resp.data() + off, resp.size() - off, MSG_NOSIGNAL);
          if (n <= 0) break;
          off += static_cast<size_t>(n);
        }
      }
      ::close(c);
    }
  }

  Mode mode_;
  int status_;
  std::string body_;
  int fd_ = -1;
  int port_ = 0;
  // Written by the test's thread and read by the server's, hence atomic.
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex m_;
  // Guarded by m_, as the server thread writes it while tests read it.
  std::string request_;
};

// Sends the request and drains the main-thread queue until its callback ran.
// The callback must run on this (the draining) thread.
HttpResponse fetch(HttpRequest req) {
  // A plain bool is enough: the callback runs inside the drain below, on the thread that reads the
  // flag.
  bool done = false;
  HttpResponse out;
  std::thread::id self = std::this_thread::get_id();
  req.callback = [&](const HttpResponse& r) {
    EXPECT_EQ(std::this_thread::get_id(), self);
    out = r;
    done = true;
  };
  HttpClient::getInstance().send(std::move(req));
  // Far longer than the time-outs used with fetch(), so it ends the loop only if an answer is
  // lost.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done && std::chrono::steady_clock::now() < deadline) {
    engine::drainMainThreadQueue();
    if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(done) << "no response delivered";
  return out;
}

HttpRequest post(const std::string& url, const std::string& body = "") {
  HttpRequest r;
  r.method = HttpRequest::Method::Post;
  r.url = url;
  r.body = body;
  // Log lines name a request by its tag, and the failure test looks for "http: t ".
  r.tag = "t";
  return r;
}

class HttpTest : public ::testing::Test {
 protected:
  // Short time-outs keep a failing case quick; tests that need others set them after this.
  void SetUp() override {
    HttpClient::getInstance().resetSettings();
    HttpClient::getInstance().setConnectTimeoutMs(1000);
    HttpClient::getInstance().setTotalTimeoutMs(3000);
  }
  void TearDown() override {
    // The shutdown comes first so that no transfer is running when the settings change. The drain
    // then empties the queue, so that nothing left there runs during the next test.
    HttpClient::getInstance().shutdown();
    HttpClient::getInstance().resetSettings();
    engine::drainMainThreadQueue();
  }
};

}  // namespace

TEST_F(HttpTest, PostDeliversBodyAndHeadersAndGetsResponse) {
  TestServer server(TestServer::Mode::Answer, 200, "{\"gamedata\":{}}");
  HttpRequest r = post(server.url("/marigold/users/updateUser"), "device_id=abc&totalCoin=5");
  // The second header carries a line break that would start a header of its own. It is left out of
  // the request as a whole, while the valid one beside it is still sent.
  r.headers = {"X-Test: yes", "X-Evil: a\r\nInjected: 1"};
  r.tag = "update";
  HttpResponse resp = fetch(r);
  EXPECT_TRUE(resp.succeed) << resp.error;
  EXPECT_EQ(resp.responseCode, 200);
  EXPECT_EQ(resp.body, "{\"gamedata\":{}}");
  EXPECT_EQ(resp.tag, "update");
  EXPECT_EQ(resp.error, "");
  std::string seen = server.lastRequest();
  // rfind() with position 0 can match only at the start, which makes this a "begins with" check.
  EXPECT_EQ(seen.rfind("POST /marigold/users/updateUser HTTP/1.1\r\n", 0), 0u) << seen;
  EXPECT_NE(seen.find("\r\nX-Test: yes\r\n"), std::string::npos);
  EXPECT_EQ(seen.find("Injected"), std::string::npos);
  // The body is 25 characters long and must be the very end of what the server received.
  EXPECT_EQ(seen.substr(seen.size() - 25), "device_id=abc&totalCoin=5");

  // No method is set here, and the request goes out as GET.
  HttpRequest g;
  g.url = server.url("/ping?x=1");
  HttpResponse gr = fetch(g);
  EXPECT_TRUE(gr.succeed);
  EXPECT_EQ(server.lastRequest().rfind("GET /ping?x=1 HTTP/1.1\r\n", 0), 0u);
}

// Every failure reaches the callback with succeed=false, its status (if any)
// and an error text, and is logged once.
TEST_F(HttpTest, FailuresAreReportedNotHidden) {
  TestServer s500(TestServer::Mode::Answer, 500, "oops");
  TestServer s404(TestServer::Mode::Answer, 404, "");
  TestServer big(TestServer::Mode::Answer, 200, std::string(4096, 'b'));
  TestServer silent(TestServer::Mode::Silent);
  // A status of 0 means that the code is not checked, and a cap of 0 does not limit the answer:
  // "oops" still arrives under it. The error column is a fragment, without its first letter where
  // the capital may vary; an empty one matches any text, so the check for a non-empty error
  // carries that row.
  struct Case {
    const char* label;
    std::string url;
    long totalMs;
    size_t cap;
    long status;
    const char* body;
    const char* error;
  };
  // In the TLS row, substr(17) removes the scheme, the host and the colon, leaving the silent
  // server's port and path. That server never replies to the handshake, so the request cannot
  // succeed within its 300 ms.
  const Case cases[] = {
      {"500", s500.url(), 3000, 0, 500, "oops", "HTTP 500"},
      {"404", s404.url(), 3000, 0, 404, "", "HTTP 404"},
      {"refused", "http://127.0.0.1:" + std::to_string(mgtest::unusedLoopbackPort()) + "/", 3000, 0, 0, "",
       "onnect"},
      {"never answers", silent.url(), 200, 0, 0, "", "timed out"},
      {"over the cap", big.url(), 3000, 1000, 0, "", "larger than 1000 bytes"},
      {"plain server over TLS", "https://127.0.0.1:" + silent.url().substr(17), 300, 0, 0, "", ""},
      {"other scheme", "file:///etc/passwd", 3000, 0, 0, "", "rotocol"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    HttpClient::getInstance().setTotalTimeoutMs(c.totalMs);
    HttpClient::getInstance().setMaxResponseBytes(c.cap);
    mgtest::LogCapture logs;
    auto t0 = std::chrono::steady_clock::now();
    HttpResponse r = fetch(post(c.url, "a=1"));
    EXPECT_FALSE(r.succeed);
    if (c.status) {
      EXPECT_EQ(r.responseCode, c.status);
    }
    EXPECT_EQ(r.body, c.body);
    EXPECT_FALSE(r.error.empty());
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    EXPECT_EQ(logs.count("http: t ", "failed"), 1) << logs.all();
    EXPECT_EQ(logs.all().find("a=1"), std::string::npos);  // bodies are not logged
    // A hang would show here as a wait far past the time-out.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
  }
  // The large answer is 4096 bytes long, so the limit itself is still accepted and only a longer
  // body fails.
  HttpClient::getInstance().setMaxResponseBytes(4096);
  EXPECT_TRUE(fetch(post(big.url())).succeed);  // exactly the cap is fine

  // Credentials and query strings stay out of the log.
  mgtest::LogCapture logs;
  std::string u = s500.url("/p?device_id=abc");
  // Position 7 is just behind the scheme and its two slashes, where a user name and password
  // belong. The logged address must keep the host but lose both these and the query.
  u.insert(7, "user:hunter2@");
  EXPECT_FALSE(fetch(post(u)).succeed);
  EXPECT_EQ(logs.count("http://127.0.0.1:"), 1) << logs.all();
  EXPECT_EQ(logs.all().find("hunter2"), std::string::npos) << logs.all();
  EXPECT_EQ(logs.all().find("device_id"), std::string::npos) << logs.all();
}

// A counted object that notes the thread it is destroyed on.
struct Witness : engine::Ref {
  explicit Witness(std::vector<std::thread::id>* out) : out_(out) {}
  // Runs when the last reference goes, so the recorded thread is the one that let go of the
  // callback.
  ~Witness() override { out_->push_back(std::this_thread::get_id()); }
  // Not owned; the vector has to outlive each Witness that points to it.
  std::vector<std::thread::id>* out_;
};

TEST_F(HttpTest, ShutdownDropsQueuedRequestsAndJoins) {
  TestServer silent(TestServer::Mode::Silent);
  HttpClient::getInstance().setTotalTimeoutMs(60000);
  int called = 0;
  std::vector<std::thread::id> destroyedOn;
  for (int i = 0; i < 3; ++i) {
    HttpRequest r = post(silent.url());
    engine::RefPtr<Witness> w(new Witness(&destroyedOn));
    // The callback holds its own reference and the local one ends with the loop pass. From then on
    // the object lives exactly as long as the callback in the client.
    r.callback = [&called, w](const HttpResponse&) { ++called; };
    HttpClient::getInstance().send(std::move(r));
  }
  // The first request is in its transfer when the client shuts down.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The server records a request only after reading all of it, so a non-empty text proves that the
  // first transfer is under way and the other two have not been served.
  while (silent.lastRequest().empty() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  mgtest::LogCapture logs;
  auto t0 = std::chrono::steady_clock::now();
  // The total time-out is 60 seconds here, so returning within 5 shows that the transfer was cut
  // short and not waited out.
  HttpClient::getInstance().shutdown();  // aborts the hanging transfer
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
  // Drained before the checks, so that a callback wrongly queued by the shutdown would run and be
  // counted.
  engine::drainMainThreadQueue();
  EXPECT_EQ(called, 0);
  EXPECT_GE(logs.count("shut down with"), 1) << logs.all();
  // Every dropped callback, the aborted one included, went on this thread.
  EXPECT_EQ(destroyedOn, std::vector<std::thread::id>(3, std::this_thread::get_id()));
  // The client works again afterwards.
  TestServer ok;
  HttpClient::getInstance().setTotalTimeoutMs(3000);
  EXPECT_TRUE(fetch(post(ok.url())).succeed);
}

// waitUntilIdle returns once every answer's callback is queued for the game
// thread (so one drain runs them all), is bounded by its wait while a
// transfer hangs, and counts the requests a shutdown drops as finished.
TEST_F(HttpTest, WaitUntilIdleLandsEveryAnswerAndCountsDroppedOnes) {
  TestServer ok;
  int called = 0;
  for (int i = 0; i < 3; ++i) {
    HttpRequest r = post(ok.url());
    r.callback = [&called](const HttpResponse& resp) { called += resp.succeed; };
    HttpClient::getInstance().send(std::move(r));
  }
  // Returns before the callbacks have run, as they need this thread to drain the queue; hence the
  // count is checked only after the drain.
  ASSERT_TRUE(HttpClient::getInstance().waitUntilIdle(10000));
  engine::drainMainThreadQueue();
  EXPECT_EQ(called, 3);

  TestServer silent(TestServer::Mode::Silent);
  HttpClient::getInstance().setTotalTimeoutMs(60000);
  for (int i = 0; i < 2; ++i) HttpClient::getInstance().send(post(silent.url()));
  // The first request hangs at the silent server, so the 50 ms pass without the client becoming
  // idle.
  EXPECT_FALSE(HttpClient::getInstance().waitUntilIdle(50));
  HttpClient::getInstance().shutdown();
  // A wait of 0 succeeds only if the shutdown has already accounted for both the aborted and the
  // queued request.
  EXPECT_TRUE(HttpClient::getInstance().waitUntilIdle(0));
}

// send() on another thread while the game thread shuts the client down over
// and over: every shutdown() returns, and the client still delivers afterwards
// (a stop undone by a racing send() used to leave shutdown() joining for ever).
TEST_F(HttpTest, ShutdownRacingSendFromAnotherThreadNeverHangs) {
  // Nothing listens on this port, so requests fail at once and many sends and shutdowns fit into
  // the run.
  const std::string refused = "http://127.0.0.1:" + std::to_string(mgtest::unusedLoopbackPort()) + "/";
  std::atomic<bool> done{false};
  std::mutex m;
  std::condition_variable cv;
  // A hang fails the run at once with a message instead of at ctest's time-out.
  std::thread watchdog([&] {
    std::unique_lock<std::mutex> l(m);
    // The condition is tested before waiting and after each wake-up, so an early notify or a
    // spurious wake-up does no harm. A thread stuck in join() cannot be interrupted, which leaves
    // abort() as the way out.
    if (!cv.wait_for(l, std::chrono::seconds(60), [&] { return done.load(); })) {
      std::fprintf(stderr, "HttpClient::shutdown hung while send() raced it\n");
      std::abort();
    }
  });
  engine::setLogToStderr(false);  // thousands of refused connections
  std::atomic<bool> sending{true};
  std::atomic<int> sent{0};
  std::thread sender([&] {
    while (sending) {
      HttpRequest r;
      r.url = refused;
      HttpClient::getInstance().send(std::move(r));
      ++sent;
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
  });
  int shutdowns = 0;
  for (auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
       std::chrono::steady_clock::now() < end; ++shutdowns) {
    HttpClient::getInstance().shutdown();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  sending = false;
  // The sender must have ended before the last shutdown, since a send() after it would put the
  // client back to work.
  sender.join();
  HttpClient::getInstance().shutdown();
  {
    // Setting the flag under the mutex closes the gap between the watchdog's test and its wait, in
    // which a notify would be lost.
    std::lock_guard<std::mutex> l(m);
    done = true;
  }
  cv.notify_all();
  watchdog.join();
  engine::setLogToStderr(true);
  // These floors show that the two threads really overlapped. With pauses of 2 ms and 300 µs, 1500
  // ms allow at most about 750 shutdowns and 5000 sends, so slow machines have room.
  EXPECT_GT(shutdowns, 100);
  EXPECT_GT(sent.load(), 1000);
  TestServer ok;
  EXPECT_TRUE(fetch(post(ok.url())).succeed);
}

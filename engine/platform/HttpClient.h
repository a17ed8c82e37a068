#pragma once
// HTTP(S) requests on libcurl. Transfers run one at a time on a worker thread;
// each response is handed to the request's callback on the main thread through
// engine::postToMainThread. TLS certificates are always verified (an extra CA
// file may be set for a private server). Only http:// and https:// URLs are
// fetched; redirects are not followed.
//
// Shutdown: shutdown() aborts the transfer in progress and joins the worker;
// requests still queued and the aborted one are dropped without their callback
// (the game is going away; a callback then could touch screens that are gone).
// A send() after shutdown() starts a new worker. Each worker has a stop flag of
// its own, so a send() at the same moment as a shutdown() (from another thread)
// neither undoes the stop nor loses its request: the old worker ends, the
// request goes to the next one, and shutdown() always returns once the old
// worker has seen its stop (at most the time of one transfer's abort).
//
// Threads: shutdown() is called on the game thread; send() normally is too,
// and may be called from any thread. A callback is
// run and destroyed there too, whether it is delivered or dropped (it may hold
// counted objects, which are released on the game thread only): the worker
// hands it on whole and never destroys one.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct HttpResponse {
  // True only for a completed transfer with a 2xx status.
  bool succeed = false;
  // The HTTP status, or 0 when no response arrived.
  long responseCode = 0;
  std::string body;
  // Why it failed ("" on success; for a non-2xx status "HTTP <code>").
  std::string error;
  std::string tag;
  std::string url;
};

struct HttpRequest {
  enum class Method { Get, Post };
  Method method = Method::Get;
  std::string url;
  std::string body;  // sent with POST; ignored for GET
  // "Name: value" lines; lines holding CR or LF are dropped (logged).
  std::vector<std::string> headers;
  std::string tag;
  // A total time-out of this transfer when shorter than the client's (0: the
  // client's): a caller with a deadline of its own.
  long timeoutMs = 0;
  std::function<void(const HttpResponse&)> callback;
};

class HttpClient {
 public:
  static HttpClient& getInstance();

  // Queues the request; its callback runs later on the main thread.
  void send(HttpRequest request);

  // Settings, used by transfers that start after the call.
  void setConnectTimeoutMs(long ms);        // default 5000
  void setTotalTimeoutMs(long ms);          // default 15000
  void setMaxResponseBytes(size_t bytes);   // default 1 MiB
  void setCaFile(const std::string& path);  // "" = the system's CA store
  long connectTimeoutMs() const;
  long totalTimeoutMs() const;
  size_t maxResponseBytes() const;
  std::string caFile() const;
  // Back to the defaults above.
  void resetSettings();

  // Aborts the current transfer, drops queued requests, joins the worker.
  void shutdown();

  // Blocks the calling (game) thread until every request sent so far has
  // finished and its callback is queued for the main thread, or `maxMs` has
  // passed; true when none is left. For runs that must be reproducible (the
  // runner's fixed-step mode): waiting after each frame lands every answer on
  // the frame after its request, however fast the server is. A transfer ends
  // by its time-outs, so the wait is bounded by them too.
  bool waitUntilIdle(long maxMs);

  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

 private:
  HttpClient();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine

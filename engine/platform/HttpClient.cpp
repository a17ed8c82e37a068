#include "engine/platform/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace engine {
namespace {

constexpr long kDefaultConnectMs = 5000;
constexpr long kDefaultTotalMs = 15000;
constexpr size_t kDefaultMaxBytes = 1024 * 1024;

// The URL without user info, query or fragment, for log lines (these may carry
// passwords or ids).
std::string urlForLog(const std::string& url) {
  size_t cut = url.find_first_of("?#");
  std::string u = cut == std::string::npos ? url : url.substr(0, cut);
  size_t scheme = u.find("://");
  size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
  size_t pathStart = u.find('/', hostStart);
  size_t at = u.rfind('@', pathStart == std::string::npos ? std::string::npos : pathStart);
  if (at != std::string::npos && at >= hostStart) u.erase(hostStart, at + 1 - hostStart);
  return u;
}

void globalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

struct HttpClient::Impl {
  // One worker thread with its own stop flag. shutdown() stops the current
  // worker and send() may start the next one at once: the old worker only ever
  // reads its own flag, so a send() racing a shutdown() can neither clear the
  // stop the old worker has not seen yet nor be stopped by it.
  struct Worker {
    std::thread thread;
    bool stop = false;                // guarded by the mutex
    std::atomic<bool> abort{false};   // read by the transfer's progress callback
    std::deque<HttpRequest> aborted;  // the transfer cut short, handed back whole
  };

  mutable std::mutex mutex;
  std::condition_variable cv;
  std::deque<HttpRequest> queue;
  std::shared_ptr<Worker> current;  // null: no worker runs
  // Requests sent and not yet finished (their callback not yet queued for the
  // main thread, nor dropped); idleCv is told when it reaches 0.
  size_t unfinished = 0;
  std::condition_variable idleCv;

  long connectMs = kDefaultConnectMs;
  long totalMs = kDefaultTotalMs;
  size_t maxBytes = kDefaultMaxBytes;
  std::string caFile;

  struct Transfer {
    Worker* worker;
    std::string body;
    size_t cap;
    bool overCap = false;
  };

  static size_t onData(char* data, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t len = size * n;
    if (t->body.size() + len > t->cap) {
      t->overCap = true;
      return 0;  // aborts the transfer
    }
    t->body.append(data, len);
    return len;
  }

  static int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->worker->abort.load() ? 1 : 0;
  }

  void run(Worker& w) {
    CURL* curl = curl_easy_init();
    for (;;) {
      HttpRequest req;
      {
        std::unique_lock<std::mutex> lock(mutex);
        cv.wait(lock, [&] { return w.stop || !queue.empty(); });
        if (w.stop) break;
        req = std::move(queue.front());
        queue.pop_front();
      }
      HttpResponse resp = perform(curl, w, req);
      if (w.abort.load()) {
        // Shut down mid-transfer: dropped. Handed back, so that shutdown()
        // destroys it, callback included, on the game thread.
        std::lock_guard<std::mutex> lock(mutex);
        w.aborted.push_back(std::move(req));
        break;
      }
      if (!resp.succeed) {
        log("http: %s %s failed: %s", req.tag.empty() ? "request" : req.tag.c_str(),
            urlForLog(req.url).c_str(), resp.error.c_str());
      }
      if (req.callback) {
        // The callback moves whole into the main-thread queue: this thread keeps
        // no share of it (it may hold counted objects, released on the game
        // thread only).
        postToMainThread([cb = std::move(req.callback), r = std::move(resp)] { cb(r); });
      }
      finishedOne();
    }
    if (curl) curl_easy_cleanup(curl);
  }

  void finishedOne() {
    std::lock_guard<std::mutex> lock(mutex);
    if (unfinished > 0 && --unfinished == 0) idleCv.notify_all();
  }

  HttpResponse perform(CURL* curl, Worker& w, const HttpRequest& req) {
    HttpResponse resp;
    resp.tag = req.tag;
    resp.url = req.url;
    if (!curl) {
      resp.error = "cannot create a transfer";
      return resp;
    }
    long cMs, tMs;
    size_t cap;
    std::string ca;
    {
      std::lock_guard<std::mutex> lock(mutex);
      cMs = connectMs;
      tMs = totalMs;
      cap = maxBytes;
      ca = caFile;
    }
    if (req.timeoutMs > 0 && req.timeoutMs < tMs) tMs = req.timeoutMs;
    curl_easy_reset(curl);
    Transfer t{&w, {}, cap};
    char errbuf[CURL_ERROR_SIZE] = {0};
    curl_slist* headers = nullptr;
    for (const auto& h : req.headers) {
      if (h.find_first_of("\r\n") != std::string::npos) {
        log("http: %s: dropped a header holding a line break", urlForLog(req.url).c_str());
        continue;
      }
      headers = curl_slist_append(headers, h.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_URL, req.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, cMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, tMs);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, ca.c_str());
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(cap));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Impl::onData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Impl::onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (req.method == HttpRequest::Method::Post) {
      curl_easy_setopt(curl, CURLOPT_POST, 1L);
      curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req.body.size()));
      curl_easy_setopt(curl, CURLOPT_POSTFIELDS, req.body.c_str());
    } else {
      curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }

    CURLcode rc = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &resp.responseCode);
    curl_slist_free_all(headers);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);

    if (t.overCap || rc == CURLE_FILESIZE_EXCEEDED) {
      resp.error = "response larger than " + std::to_string(cap) + " bytes";
      return resp;  // no partial body
    }
    if (rc != CURLE_OK) {
      resp.error = errbuf[0] ? errbuf : curl_easy_strerror(rc);
      resp.body = std::move(t.body);
      return resp;
    }
    resp.body = std::move(t.body);
    if (resp.responseCode >= 200 && resp.responseCode < 300) {
      resp.succeed = true;
    } else {
      resp.error = "HTTP " + std::to_string(resp.responseCode);
    }
    return resp;
  }
};

HttpClient::HttpClient() : impl_(new Impl) {}

HttpClient::~HttpClient() { shutdown(); }

HttpClient& HttpClient::getInstance() {
  static HttpClient instance;
  return instance;
}

void HttpClient::send(HttpRequest request) {
  globalInit();
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->queue.push_back(std::move(request));
  ++impl_->unfinished;
  if (!impl_->current) {
    auto w = std::make_shared<Impl::Worker>();
    Impl* impl = impl_.get();
    w->thread = std::thread([impl, w] { impl->run(*w); });
    impl_->current = std::move(w);
  }
  // All waiters: a worker that is stopping may be waiting too, and it must not
  // swallow the wake-up meant for the current one.
  impl_->cv.notify_all();
}

void HttpClient::shutdown() {
  std::shared_ptr<Impl::Worker> worker;
  std::deque<HttpRequest> dropped;
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // Idle: nothing to stop and no callback to drop, on whatever thread (the
    // process may end on a thread of the host's after the game has stopped).
    if (!impl_->current) return;
    MG_ASSERT(isGameThread(), "HttpClient::shutdown off the game thread");
    worker = std::move(impl_->current);
    worker->stop = true;
    worker->abort = true;
    // What was queued up to now is dropped; a send() from here on belongs to
    // the next worker.
    dropped.swap(impl_->queue);
    impl_->cv.notify_all();
  }
  worker->thread.join();
  for (HttpRequest& r : worker->aborted) dropped.push_back(std::move(r));
  {
    // Each request sent is either finished by the worker or dropped here.
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->unfinished -= std::min(impl_->unfinished, dropped.size());
    if (impl_->unfinished == 0) impl_->idleCv.notify_all();
  }
  if (!dropped.empty()) log("http: shut down with %zu request(s) not completed", dropped.size());
}

bool HttpClient::waitUntilIdle(long maxMs) {
  std::unique_lock<std::mutex> lock(impl_->mutex);
  return impl_->idleCv.wait_for(lock, std::chrono::milliseconds(maxMs > 0 ? maxMs : 0),
                                [&] { return impl_->unfinished == 0; });
}

void HttpClient::setConnectTimeoutMs(long ms) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->connectMs = ms > 0 ? ms : kDefaultConnectMs;
}
void HttpClient::setTotalTimeoutMs(long ms) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->totalMs = ms > 0 ? ms : kDefaultTotalMs;
}
void HttpClient::setMaxResponseBytes(size_t bytes) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->maxBytes = bytes > 0 ? bytes : kDefaultMaxBytes;
}
void HttpClient::setCaFile(const std::string& path) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->caFile = path;
}
long HttpClient::connectTimeoutMs() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->connectMs;
}
long HttpClient::totalTimeoutMs() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->totalMs;
}
size_t HttpClient::maxResponseBytes() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->maxBytes;
}
std::string HttpClient::caFile() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->caFile;
}
void HttpClient::resetSettings() {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->connectMs = kDefaultConnectMs;
  impl_->totalMs = kDefaultTotalMs;
  impl_->maxBytes = kDefaultMaxBytes;
  impl_->caFile.clear();
}

}  // namespace engine

// TLS against a real TLS server on loopback (the openssl tool with a throwaway
// self-signed certificate): an unknown certificate is refused, and accepted
// only once its CA file is configured.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "TestSupport.h"
#include "engine/core/MainThread.h"
#include "engine/platform/HttpClient.h"

// POSIX leaves the declaration of this variable to the program. It is handed on so that child
// processes inherit the environment.
extern char** environ;

namespace {

// Starts a program found through PATH and returns its process id, or -1 if it could not be
// started. The caller has to wait for the process.
pid_t spawn(std::vector<std::string> args, bool quiet) {
  std::vector<char*> argv;
  // The pointers lead into args, which is this function's own copy and lives until the spawn call
  // has returned. The list must end with a null pointer.
  for (auto& a : args) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  if (quiet) {
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  }
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&fa);
  return pid;
}

// Gives the exit status, or -1 when the program did not start or was ended by a signal, so 0
// always means success.
int runToEnd(std::vector<std::string> args) {
  pid_t pid = spawn(std::move(args), true);
  if (pid < 0) return -1;
  int st = 0;
  waitpid(pid, &st, 0);
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// Only tests whether a connection can be made and closes it at once, without a TLS handshake.
bool accepts(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(fd);
  return ok;
}

engine::HttpResponse get(const std::string& url) {
  bool done = false;
  engine::HttpResponse out;
  engine::HttpRequest r;
  r.url = url;
  r.callback = [&](const engine::HttpResponse& resp) {
    out = resp;
    done = true;
  };
  engine::HttpClient::getInstance().send(std::move(r));
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Callbacks run only while this thread drains the queue, so the wait has to drain and cannot
  // simply block.
  while (!done && std::chrono::steady_clock::now() < deadline) {
    engine::drainMainThreadQueue();
    if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(done);
  return out;
}

}  // namespace

TEST(HttpTls, CertificatesAreVerified) {
  mgtest::ScratchDir dir;
  std::string cert = dir.file("cert.pem"), key = dir.file("key.pem");
  // The address is given as a subject alternative name because the client connects by IP address;
  // once the certificate is trusted, the name check must pass too.
  if (runToEnd({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out",
                cert, "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                "subjectAltName=IP:127.0.0.1"}) != 0)
    GTEST_SKIP() << "the openssl tool is not available";
  int port = mgtest::unusedLoopbackPort();
  pid_t server = spawn({"openssl", "s_server", "-accept", "127.0.0.1:" + std::to_string(port),
                        "-cert", cert, "-key", key, "-www", "-quiet"},
                       true);
  ASSERT_GT(server, 0);
  // The server needs a moment after its start before it listens. Up to 2000 tries with pauses of 2
  // ms allow it about four seconds or more.
  for (int i = 0; i < 2000 && !accepts(port); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  auto& http = engine::HttpClient::getInstance();
  // Drops settings from earlier tests; a CA file left over could change the first result.
  http.resetSettings();
  std::string url = "https://127.0.0.1:" + std::to_string(port) + "/";

  mgtest::LogCapture logs;
  // The refusal has to be tested before the CA file is set, with the same server and address, so
  // that trust is the only difference between the two requests.
  engine::HttpResponse r = get(url);
  EXPECT_FALSE(r.succeed);
  EXPECT_NE(r.error.find("certificate"), std::string::npos) << r.error;
  EXPECT_EQ(logs.count("failed"), 1) << logs.all();

  // A self-signed certificate is its own issuer, so the same file serves as the CA.
  http.setCaFile(cert);
  r = get(url);
  EXPECT_TRUE(r.succeed) << r.error;
  EXPECT_EQ(r.responseCode, 200);

  http.shutdown();
  http.resetSettings();
  ::kill(server, SIGTERM);
  int st = 0;
  // Collects the ended server so that it does not remain as a zombie process.
  waitpid(server, &st, 0);
}

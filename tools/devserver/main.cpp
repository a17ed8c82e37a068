// The development game server (GameServer.h). Serves until SIGINT or SIGTERM.
#include <signal.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "GameServer.h"
#include "common/CommandLine.h"

namespace {

std::string usage() {
  return "usage: marigold-devserver [--host 127.0.0.1] [--port N] [--port-file FILE] [--https]\n"
         "                          [--cert-out FILE] [--db FILE] [--game-data FILE]\n"
         "                          [--user-patch FILE] [--no-user] [--delay-ms N] [--fault MODE] [--quiet]\n"
         "  --port N          port to listen on (default 8765; 0: any free port)\n"
         "  --port-file FILE  write the port there once the server listens\n"
         "  --https           serve HTTPS with a self-signed certificate made at start\n"
         "  --cert-out FILE   write that certificate (PEM) for the game's http.ca_file\n"
         "  --db FILE         SQLite records of devices and requests (default devserver.sqlite)\n"
         "  --game-data FILE  a JSON object: the members of \"gamedata\" (strings)\n"
         "  --user-patch FILE a JSON object whose members replace those of every \"user\" answer\n"
         "  --no-user         answer updates without \"user\" (the upload is still stored)\n"
         "  --delay-ms N      wait N ms before every answer\n"
         "  --fault MODE      misbehave on purpose: " + devserver::FaultNames() + "\n";
}

// The port as a file, written whole (a reader never sees half of it).
bool writePortFile(const std::string& path, int port) {
  // The temporary file sits beside the target, so the rename stays within one file system and
  // replaces an older port file in a single step. The inner scope closes the stream first, which
  // puts the buffered text into the file before it gets its final name.
  const std::string tmp = path + ".tmp";
  {
    std::ofstream f(tmp, std::ios::trunc);
    f << port << "\n";
    if (!f) return false;
  }
  return std::rename(tmp.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  devserver::ServerOptions o;
  bool help = false;
  cli::Parser p('"');
  p.flag({"--help", "-h"}, &help);
  p.flag({"--https"}, &o.https);
  p.flag({"--no-user"}, &o.noUser);
  p.flag({"--quiet"}, &o.quiet);
  // Makes a handler that stores the value as given and accepts anything, the empty string
  // included. It keeps a pointer into o, which therefore has to outlive the parsing.
  auto text = [](std::string* out) {
    return [out](const std::string& v, std::string&) {
      *out = v;
      return true;
    };
  };
  p.option("--host", text(&o.host));
  p.option("--port-file", text(&o.portFile));
  p.option("--cert-out", text(&o.certOut));
  p.option("--db", text(&o.db));
  p.option("--game-data", text(&o.gameDataFile));
  p.option("--user-patch", text(&o.userPatchFile));
  // Makes a handler for a whole number within lo and hi, both allowed. With --port 70000 the
  // target keeps its default and the message reads: --port must be from 0 to 65535, not "70000".
  auto whole = [](const char* name, int64_t lo, int64_t hi, int* out) {
    return [=](const std::string& v, std::string& error) {
      int64_t n = 0;
      if (cli::parseWhole(v, lo, hi, n)) {
        *out = static_cast<int>(n);
        return true;
      }
      error = std::string(name) + " must be from " + std::to_string(lo) + " to " + std::to_string(hi) +
              ", not \"" + v + "\"";
      return false;
    };
  };
  p.option("--port", whole("--port", 0, 65535, &o.port));
  // The upper limit is one hour in milliseconds.
  p.option("--delay-ms", whole("--delay-ms", 0, 3600000, &o.delayMs));
  p.option("--fault", [&](const std::string& v, std::string& error) {
    if (devserver::ParseFault(v, o.fault)) return true;
    error = "--fault must be one of " + devserver::FaultNames() + ", not \"" + v + "\"";
    return false;
  });
  std::string error;
  if (!p.parse(argc, argv, error)) {
    std::fprintf(stderr, "marigold-devserver: %s\n%s", error.c_str(), usage().c_str());
    return 2;
  }
  if (help) {
    std::printf("%s", usage().c_str());
    return 0;
  }
  // Line buffering lets a script that reads the output through a pipe see the start line at once,
  // not when the program ends.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);

  // SIGINT and SIGTERM are taken by one thread, which stops the server; every
  // other thread has them blocked.
  sigset_t signals;
  // The signals are blocked before the server starts because new threads inherit the mask of the
  // thread that creates them. One thread left unblocked could take the signal, and its default
  // action would end the process without stop().
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  // Without this, writing to a connection the client has closed could kill the process instead of
  // failing with an error.
  signal(SIGPIPE, SIG_IGN);

  devserver::GameServer server;
  if (!server.start(o, error)) {
    std::fprintf(stderr, "marigold-devserver: %s\n", error.c_str());
    return 1;
  }
  // Done after start(), since with --port 0 the number is known only once the port is bound.
  if (!o.portFile.empty() && !writePortFile(o.portFile, server.port())) {
    std::fprintf(stderr, "marigold-devserver: cannot write %s\n", o.portFile.c_str());
    return 1;
  }
  std::printf("marigold-devserver: %s on %s (fault: %s, records: %s)\n",
              o.fault == devserver::Fault::Refuse ? "refusing connections" : "serving", server.url().c_str(),
              devserver::FaultName(o.fault), o.db.c_str());
  std::thread waiter([&] {
    int sig = 0;
    sigwait(&signals, &sig);
    server.stop();
  });
  server.run();
  // Stopped by other means than a signal: wake the waiter.
  pthread_kill(waiter.native_handle(), SIGTERM);
  // The join keeps server alive until the waiter's call of stop() has returned. If a real signal
  // came first, the extra SIGTERM is still blocked in that thread and does not end the process.
  waiter.join();
  std::printf("marigold-devserver: stopped\n");
  return 0;
}

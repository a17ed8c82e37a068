#pragma once
// The development game server: both endpoints of the game's server sync over
// HTTP or HTTPS, with records in SQLite, and faults on purpose for tests.
//
//   POST /marigold/users/gameData    {"gamedata": {...}}: the configured game
//                                    data, every value a JSON string
//   POST /marigold/users/updateUser  a form body (device_id, the first-time
//                                    flag, the user id, the totals, the mission
//                                    record); stores what it carries and answers
//                                    {"user": {...}} with the device's record,
//                                    every value a JSON string ("mission" null
//                                    until one was uploaded)
//
// A device gets a user id of its own on first contact. An update without a
// device id is answered 400.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "Records.h"

namespace httplib {
class Server;
struct Response;
}

namespace devserver {

enum class Fault {
  None,
  Refuse,         // nothing listens on the port: connections are refused
  Hang,           // reads the request and never answers
  Slow,           // answers one byte per second
  Status500,      // status 500 (with a body that would change the game)
  Status404,      // status 404 (the same body)
  Truncated,      // announces the whole body, sends half and closes
  NotJson,        // an HTML page with status 200
  ArrayRoot,      // the answer inside a JSON array
  WrongTypes,     // every member of the answers of a type other than string
  Huge,           // a 10 MB body
  DeepNesting,    // 100,000 nested arrays in both answers
  UntrustedCert,  // HTTPS with a certificate the client was not given
  WrongHost,      // HTTPS with a certificate the client trusts, made for another host name
};
// The names of --fault, e.g. "status-500"; false for an unknown name.
bool ParseFault(const std::string& name, Fault& out);
const char* FaultName(Fault f);
// Every name, comma-separated, for the usage text.
std::string FaultNames();

struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 8765;        // 0: any free port
  std::string portFile;   // where the port is written once the server listens
  bool https = false;
  std::string certOut;    // where the certificate's PEM is written (HTTPS)
  std::string db = "devserver.sqlite";
  std::string gameDataFile;   // a JSON object: the "gamedata" members
  std::string userPatchFile;  // a JSON object: members that replace the answer's
  bool noUser = false;        // updates are answered without "user"
  int delayMs = 0;            // every answer waits this long
  Fault fault = Fault::None;
  bool quiet = false;         // no line per request
};

class GameServer {
 public:
  GameServer();
  ~GameServer();
  // Reads the files, opens the records and binds the port; false with a message.
  bool start(const ServerOptions& options, std::string& error);
  int port() const { return port_; }
  std::string url() const;
  // Serves until stop().
  void run();
  // From any thread (a signal handler's thread); ends waits of hanging answers.
  void stop();

 private:
  void route();
  void answer(const std::string& path, const std::string& requestBody, httplib::Response& res);
  std::string normalGameData() const;
  std::string normalUser(const std::string& body, int& status);
  // Waits `ms` unless the server stops first; false when it stopped.
  bool pause(long ms);

  ServerOptions options_;
  Records records_;
  std::unique_ptr<httplib::Server> server_;
  int port_ = 0;
  int refusingSocket_ = -1;
  std::string gameData_;  // the "gamedata" object as JSON text
  std::string userPatch_;  // the patch object as JSON text ("" for none)
  std::mutex mutex_;
  std::condition_variable stopped_;
  std::atomic<bool> stopping_{false};
};

}  // namespace devserver

/*
 * Serves the game's two POST endpoints over HTTP or HTTPS and can misbehave in one chosen way per
 * run. start() loads the options' files, opens the records and binds the port; run() then blocks
 * until stop() is called from another thread. Each request passes through answer(), which logs it
 * and sends either the normal reply built from the records or the chosen fault. Handlers that have
 * to wait do so in pause(), which shares mutex_, stopped_ and stopping_ with stop(), so that
 * stopping wakes them.
 */
#include "GameServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "SelfSigned.h"

namespace devserver {
namespace {

// route() registers both paths and answer() tells them apart by comparing with kUpdateUserPath;
// another path added to the route would get the game data reply.
constexpr char kGameDataPath[] = "/marigold/users/gameData";
constexpr char kUpdateUserPath[] = "/marigold/users/updateUser";
constexpr char kJson[] = "application/json";

// The one list behind parsing, printing and listing fault names. A new Fault needs a row here as
// well as a case in answer(); without the row it cannot be parsed and prints as "?".
const struct {
  Fault fault;
  const char* name;
} kFaults[] = {
    {Fault::None, "none"},           {Fault::Refuse, "refuse"},         {Fault::Hang, "hang"},
    {Fault::Slow, "slow"},           {Fault::Status500, "status-500"},  {Fault::Status404, "status-404"},
    {Fault::Truncated, "truncated"}, {Fault::NotJson, "not-json"},      {Fault::ArrayRoot, "array-root"},
    {Fault::WrongTypes, "wrong-types"}, {Fault::Huge, "huge"},          {Fault::DeepNesting, "deep-nesting"},
    {Fault::UntrustedCert, "untrusted-cert"}, {Fault::WrongHost, "wrong-host"},
};

// The game data a fresh installation starts with.
constexpr char kDefaultGameData[] =
    R"({"nextRewardAdTime":"5","nextMiniSpinTime":"60","totalFullAdShowPerDay":"25",)"
    R"("numberOfSpinAdShow":"10","afterDayAdShow":"1"})";

// What the faults that still send a JSON body send: values that would change
// the game if it ever applied them.
constexpr char kTemptingAnswer[] =
    R"({"gamedata":{"nextRewardAdTime":"99","nextMiniSpinTime":"99","totalFullAdShowPerDay":"99",)"
    R"("numberOfSpinAdShow":"99","afterDayAdShow":"99"},"user":{"unique_id":"FAULTY","totalCoin":"777",)"
    R"("totalGems":"777","gameLevel":"77","gameLevelProgTotal":"777","gameLevelProgCalculation":"777",)"
    R"("globalWinAmount":"777","booster2x":"77","booster3x":"77","booster5x":"77","booster10x":"77",)"
    R"("mission":"{\"Mission_1\":{\"Quest_Complate\":\"1\",\"Quest_Complate_Notification\":\"7\",)"
    R"(\"Quest_Complate_Score\":\"777\"}}"}})";

// Every member of both answers, of a type other than string.
constexpr char kWrongTypes[] =
    R"({"gamedata":{"nextRewardAdTime":99,"nextMiniSpinTime":true,"totalFullAdShowPerDay":null,)"
    R"("numberOfSpinAdShow":{"v":"99"},"afterDayAdShow":["99"]},"user":{"unique_id":12345678,)"
    R"("totalCoin":777,"totalGems":[777],"gameLevel":{"v":"77"},"gameLevelProgTotal":true,)"
    R"("gameLevelProgCalculation":false,"globalWinAmount":7.5e9,"booster2x":77,"booster3x":["77"],)"
    R"("booster5x":{},"booster10x":-1,"mission":{"Mission_1":{"Quest_Complate":"1"}}}})";

// An empty file still gives ok = true: copying no characters marks s as failed, not f.
// readObject() turns such a file down when parsing.
std::string readFile(const std::string& path, bool& ok) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  ok = static_cast<bool>(f);
  return s.str();
}

// A JSON object from a file, compacted; false with a message.
bool readObject(const std::string& path, std::string& out, std::string& error) {
  bool ok = false;
  const std::string text = readFile(path, ok);
  rapidjson::Document d;
  d.Parse(text.c_str());
  if (!ok || d.HasParseError() || !d.IsObject()) {
    error = path + " is not a readable JSON object";
    return false;
  }
  // Writing the parsed document back drops whitespace and leaves one complete object, which
  // normalGameData() can paste into its reply as text.
  rapidjson::StringBuffer buf;
  rapidjson::Writer<rapidjson::StringBuffer> w(buf);
  d.Accept(w);
  out = buf.GetString();
  return true;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Turns + into a space and %41 into A (4 * 16 + 1 = 65). A percent sign without two hex digits
// after it is kept as it stands.
std::string formDecode(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out += ' ';
    } else if (s[i] == '%' && i + 2 < s.size() && hexDigit(s[i + 1]) >= 0 && hexDigit(s[i + 2]) >= 0) {
      out += static_cast<char>(hexDigit(s[i + 1]) * 16 + hexDigit(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// A form body's fields (application/x-www-form-urlencoded); the first of a
// repeated name counts.
std::map<std::string, std::string> parseForm(const std::string& body) {
  std::map<std::string, std::string> fields;
  size_t start = 0;
  // For "a=1&&b" this yields a = "1", skips the empty part and gives b an empty value. After the
  // last part start becomes size + 1, which ends the loop.
  while (start <= body.size()) {
    size_t end = body.find('&', start);
    if (end == std::string::npos) end = body.size();
    const std::string part = body.substr(start, end - start);
    if (!part.empty()) {
      const size_t eq = part.find('=');
      // Names and values are decoded only after splitting, so an encoded %26 or %3D stays part of
      // the text and does not act as a separator.
      const std::string name = formDecode(part.substr(0, eq));
      const std::string value = eq == std::string::npos ? "" : formDecode(part.substr(eq + 1));
      fields.emplace(name, value);
    }
    start = end + 1;
  }
  return fields;
}

std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

}  // namespace

// The match is exact and case-sensitive; out is left alone when the name is unknown.
bool ParseFault(const std::string& name, Fault& out) {
  for (const auto& f : kFaults) {
    if (name == f.name) {
      out = f.fault;
      return true;
    }
  }
  return false;
}

const char* FaultName(Fault fault) {
  for (const auto& f : kFaults)
    if (f.fault == fault) return f.name;
  return "?";
}

std::string FaultNames() {
  std::string s;
  for (const auto& f : kFaults) {
    if (f.fault == Fault::None) continue;
    if (!s.empty()) s += ", ";
    s += f.name;
  }
  return s;
}

GameServer::GameServer() = default;

GameServer::~GameServer() {
  if (refusingSocket_ >= 0) ::close(refusingSocket_);
}

// Meaningful after start(), which sets port_ to the real port even if 0 was asked for. The TLS
// condition must stay the same as the one in start().
std::string GameServer::url() const {
  const bool tls = options_.https || options_.fault == Fault::UntrustedCert || options_.fault == Fault::WrongHost;
  return std::string(tls ? "https://" : "http://") + options_.host + ":" + std::to_string(port_);
}

bool GameServer::start(const ServerOptions& options, std::string& error) {
  options_ = options;
  gameData_ = kDefaultGameData;
  if (!options_.gameDataFile.empty() && !readObject(options_.gameDataFile, gameData_, error)) return false;
  if (!options_.userPatchFile.empty() && !readObject(options_.userPatchFile, userPatch_, error)) return false;
  if (!records_.open(options_.db, error)) return false;

  if (options_.fault == Fault::Refuse) {
    // A bound socket that never listens: the port stays ours and every
    // connection to it is refused.
    refusingSocket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(options_.port));
    socklen_t len = sizeof a;
    // With port 0 the system picks one at bind, and getsockname reads it back into a. The host has
    // to be a dotted IPv4 address here, since inet_pton returns 1 for nothing else.
    if (refusingSocket_ < 0 || inet_pton(AF_INET, options_.host.c_str(), &a.sin_addr) != 1 ||
        ::bind(refusingSocket_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(refusingSocket_, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
      error = "cannot bind " + options_.host + ":" + std::to_string(options_.port);
      return false;
    }
    port_ = ntohs(a.sin_port);
    return true;
  }

  if (options_.https || options_.fault == Fault::UntrustedCert || options_.fault == Fault::WrongHost) {
    SelfSigned served, written;
    // With WrongHost the certificate written out is the very one served, so a client that trusts
    // the file is left with only the host name not matching.
    if (!served.make(error, options_.fault == Fault::WrongHost ? "game.example.invalid" : nullptr)) return false;
    // An untrusted server: the certificate written out is another one.
    const SelfSigned* out = &served;
    if (options_.fault == Fault::UntrustedCert) {
      if (!written.make(error)) return false;
      out = &written;
    }
    if (!options_.certOut.empty()) {
      std::ofstream f(options_.certOut, std::ios::binary | std::ios::trunc);
      f << out->pem();
      if (!f) {
        error = "cannot write " + options_.certOut;
        return false;
      }
    }
    server_.reset(new httplib::SSLServer(served.certificate(), served.key()));
  } else {
    server_.reset(new httplib::Server());
  }
  if (!server_->is_valid()) {
    error = "the server could not be set up";
    return false;
  }
  // One request per connection: a stop never waits for an idle keep-alive.
  server_->set_keep_alive_max_count(1);
  route();
  // bind_to_any_port returns the chosen port or a negative number, and the fixed-port branch is
  // brought to the same form, so one test below covers both. Binding here makes url() valid before
  // run() starts.
  port_ = options_.port == 0 ? server_->bind_to_any_port(options_.host)
                             : (server_->bind_to_port(options_.host, options_.port) ? options_.port : -1);
  if (port_ <= 0) {
    error = "cannot listen on " + options_.host + ":" + std::to_string(options_.port);
    return false;
  }
  return true;
}

// Blocks until stop(). With the Refuse fault there is no server to listen with, so the thread
// sleeps on the condition variable instead.
void GameServer::run() {
  if (server_) {
    server_->listen_after_bind();
    return;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  stopped_.wait(lock, [&] { return stopping_.load(); });
}

void GameServer::stop() {
  {
    // Setting the flag under the lock keeps a waiter from checking it, missing the notification
    // and then sleeping on. Waiters are woken before the server stops, because a handler still in
    // pause() would hold up its shutdown.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  stopped_.notify_all();
  if (server_) server_->stop();
}

// Returns true when the full time has passed and false as soon as the server is stopping, at once
// if it already is.
bool GameServer::pause(long ms) {
  std::unique_lock<std::mutex> lock(mutex_);
  return !stopped_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return stopping_.load(); });
}

void GameServer::route() {
  for (const char* path : {kGameDataPath, kUpdateUserPath}) {
    // Capturing the path pointer is enough, as it refers to a static array; this must stay valid
    // for as long as the server handles requests.
    server_->Post(path, [this, path](const httplib::Request& req, httplib::Response& res) {
      answer(path, req.body, res);
      if (!options_.quiet) std::printf("devserver: POST %s -> %d\n", path, res.status);
    });
  }
}

std::string GameServer::normalGameData() const { return R"({"gamedata":)" + gameData_ + "}"; }

// Stores the posted fields for the device and builds the reply from the updated record. status is
// written only on errors, so the caller sets 200 beforehand. The noUser option comes after the
// update: the record changes although the reply is empty.
std::string GameServer::normalUser(const std::string& body, int& status) {
  const auto fields = parseForm(body);
  auto device = fields.find("device_id");
  if (device == fields.end() || device->second.empty()) {
    status = 400;
    return R"({"error":"device_id is required"})";
  }
  const auto record = records_.update(device->second, fields);
  if (!record) {
    status = 500;
    return R"({"error":"the records could not be updated"})";
  }
  if (options_.noUser) return "{}";

  rapidjson::Document doc;
  doc.SetObject();
  auto& a = doc.GetAllocator();
  rapidjson::Value user(rapidjson::kObjectType);
  // Copies the text into the document's allocator, so the values do not point into record. The
  // kTotals names are only referenced, and each must exist in totals or at() throws.
  auto str = [&](const std::string& s) { return rapidjson::Value(s.c_str(), static_cast<rapidjson::SizeType>(s.size()), a); };
  user.AddMember("unique_id", str(record->uniqueId), a);
  for (const char* field : Records::kTotals) user.AddMember(rapidjson::StringRef(field), str(record->totals.at(field)), a);
  if (record->mission) {
    user.AddMember("mission", str(*record->mission), a);
  } else {
    user.AddMember("mission", rapidjson::Value(rapidjson::kNullType), a);
  }
  if (!userPatch_.empty()) {
    rapidjson::Document patch;
    patch.Parse(userPatch_.c_str());
    for (auto& m : patch.GetObject()) {
      auto it = user.FindMember(m.name);
      // Deep copy, because patch and its memory end with this block. The patch is applied last: it
      // overwrites fields of the same name, with any JSON type, and adds the others.
      rapidjson::Value v(m.value, a);
      if (it != user.MemberEnd()) {
        it->value = v;
      } else {
        user.AddMember(rapidjson::Value(m.name, a), v, a);
      }
    }
  }
  doc.AddMember("user", user, a);
  rapidjson::StringBuffer buf;
  rapidjson::Writer<rapidjson::StringBuffer> w(buf);
  doc.Accept(w);
  return buf.GetString();
}

// The request is logged first, so even one that later hangs or fails leaves a trace. Only the
// first group of cases calls normalUser(); the other faults leave the device's totals unchanged.
void GameServer::answer(const std::string& path, const std::string& body, httplib::Response& res) {
  records_.logRequest(path, body);
  if (options_.delayMs > 0 && !pause(options_.delayMs)) return;
  const bool isUpdate = path == kUpdateUserPath;
  switch (options_.fault) {
    // Two of these faults act in the TLS handshake, and Refuse never gets a request this far, so a
    // request that does arrive is answered normally.
    case Fault::None:
    case Fault::Refuse:
    case Fault::UntrustedCert:
    case Fault::WrongHost: {
      int status = 200;
      const std::string text = isUpdate ? normalUser(body, status) : normalGameData();
      res.status = status;
      res.set_content(text, kJson);
      return;
    }
    case Fault::Hang:
      pause(24L * 3600 * 1000);
      res.status = 503;
      return;
    case Fault::Slow: {
      // The provider runs after this function has returned, so the lambda shares ownership of the
      // text.
      auto text = std::make_shared<std::string>(kTemptingAnswer);
      res.set_content_provider(text->size(), kJson, [this, text](size_t offset, size_t, httplib::DataSink& sink) {
        if (!pause(1000)) return false;
        // One byte per second against the full announced length, so a body of n bytes takes n
        // seconds.
        return sink.write(text->data() + offset, 1);
      });
      return;
    }
    case Fault::Status500:
    case Fault::Status404:
      res.status = options_.fault == Fault::Status500 ? 500 : 404;
      res.set_content(kTemptingAnswer, kJson);
      return;
    case Fault::Truncated: {
      auto text = std::make_shared<std::string>(kTemptingAnswer);
      // The full length is announced but only the first half is sent; the second call has offset
      // above 0 and aborts.
      res.set_content_provider(text->size(), kJson, [text](size_t offset, size_t, httplib::DataSink& sink) {
        if (offset > 0) return false;  // closes the connection half-way
        return sink.write(text->data(), text->size() / 2);
      });
      return;
    }
    case Fault::NotJson:
      res.set_content("<html><body><h1>502 Bad Gateway</h1></body></html>", "text/html");
      return;
    case Fault::ArrayRoot:
      res.set_content(std::string("[") + kTemptingAnswer + "]", kJson);
      return;
    case Fault::WrongTypes:
      res.set_content(kWrongTypes, kJson);
      return;
    case Fault::Huge: {
      const size_t size = 10u * 1024 * 1024;
      std::string text = R"({"gamedata":{"padding":")";
      // The opening text has 24 characters and the closing one 3, so 10485733 fillers bring the
      // body to exactly 10 MiB.
      text.append(size - text.size() - 3, 'x');
      text += "\"}}";
      res.set_content(text, kJson);
      return;
    }
    case Fault::DeepNesting:
      // Valid JSON with 100000 nested arrays in each member, which costs a recursive parser one
      // stack frame per level.
      res.set_content(R"({"gamedata":)" + nested(100000) + R"(,"user":)" + nested(100000) + "}", kJson);
      return;
  }
}

}  // namespace devserver

/*
 * Plays the online service on one background thread that accepts a connection, reads one request
 * over TLS, answers it and closes. Each request is recorded under its method and path, then
 * answered from the test's script or, when that is empty, with the usual reply. The test thread
 * and the service thread share the scripts, the records and the token counter, all under one
 * mutex. Time is an atomic counter that moves when a client waits or a test skips ahead.
 */
#include "stand_in.hpp"

#include <csignal>

#include "kit/results.hpp"
#include "support/base64.hpp"
#include "support/json/secrets.hpp"

namespace game::executable_api {
namespace {

using namespace std::chrono_literals;
using engine::tls::TlsStream;
using kit::value_of;

// Reads until the blank line after the headers and then until the body has its stated length,
// since one read may return only a part.
Result<SeenRequest> read_request(TlsStream& stream, platform::Deadline deadline) {
  std::string received;
  while (true) {
    char buffer[4096];
    received.append(buffer, QM_TRY(stream.read(buffer, deadline)));
    const std::size_t head_size = received.find("\r\n\r\n");
    if (head_size == received.npos) continue;
    // The head keeps the line break of its last header, so tests can match any header with its
    // ending. The body starts after all four characters.
    SeenRequest request{received.substr(0, head_size + 2), received.substr(head_size + 4)};
    const std::size_t length_at = request.head.find("Content-Length: ");
    // The name with its colon and space is 16 characters long, and the number ends at the line
    // break. Without this header the body counts as complete.
    if (length_at == received.npos || request.body.size() >= std::stoul(request.head.substr(length_at + 16)))
      return request;
  }
}

}  // namespace

// Whole seconds only: 7.9 s after the start still reads as 7.
UtcTime FakeTime::utc_now() const { return {start_unix_s + elapsed() / 1s}; }

// The functions hold a pointer to this object, so it must outlive every client that uses the
// clock. Sleeping merely advances the time and returns at once.
ServiceClock FakeTime::clock() {
  return {[this] { return Instant(elapsed()); }, [this] { return utc_now(); }, [this](Duration time) { skip(time); }};
}

// The thread is the last member, so all that it uses exists before it starts, and it is stopped
// and joined before any of that is destroyed. Port 0 lets the system choose a free one.
StandInService::StandInService()
    : identity_(engine::tls::TlsIdentity::generate("service.test")),
      context_(value_of(engine::tls::TlsContext::for_server(identity_))),
      listener_(value_of(platform::TcpListener::bind({"127.0.0.1", 0}))),
      thread_([this](std::stop_token stop) {
        // Writing to a client that has hung up would otherwise end the whole test process.
        std::signal(SIGPIPE, SIG_IGN);
        while (!stop.stop_requested()) {
          // The short deadline lets the loop notice a stop request within about 10 ms. A failed
          // exchange is dropped, as tests break handshakes on purpose.
          if (const auto tcp = listener_.accept(platform::deadline_in(10ms))) serve(*tcp);
        }
      }) {}

// The client gets the loopback address along with the service's name, so it can check the
// certificate against a name that is not looked up. The service's own certificate serves as the
// trust root.
ServiceRoute StandInService::route() const {
  return {
      origin + "/", listener_.address(),
      "-----BEGIN CERTIFICATE-----\n" + base64::encode(identity_.certificate_der) + "\n-----END CERTIFICATE-----\n"};
}

ApiClient StandInService::client() { return value_of(ApiClient::create(route(), time.clock())); }

// Replaces whatever is left of an earlier script for the same request.
void StandInService::script(const std::string& request, std::vector<Answer> answers) {
  const std::scoped_lock lock(mutex_);
  scripts_[request].assign(answers.begin(), answers.end());
}

// Returns a copy, because the service thread may add to the record once the lock is released.
std::vector<SeenRequest> StandInService::seen(const std::string& request) const {
  const std::scoped_lock lock(mutex_);
  return seen_.contains(request) ? seen_.at(request) : std::vector<SeenRequest>{};
}

Result<> StandInService::serve(const platform::TcpStream& tcp) {
  const platform::Deadline deadline = platform::deadline_in(10s);
  TlsStream stream = QM_TRY(TlsStream::handshake(context_, tcp, deadline));
  const SeenRequest request = QM_TRY(read_request(stream, deadline));
  // "GET /path HTTP/1.1" is filed as "GET /path", the form that `script` and `seen` expect.
  const Answer reply = answer(request.head.substr(0, request.head.find(" HTTP/")), request);
  return stream.write(fmt::format("HTTP/1.1 {} -\r\nConnection: close\r\n{}Content-Length: {}\r\n\r\n{}", reply.status,
                                  reply.headers, reply.body.size(), reply.body),
                      deadline);
}

// The request is recorded before the reply is sent, so a test whose call has returned will find
// it.
Answer StandInService::answer(const std::string& request, SeenRequest received) {
  const std::scoped_lock lock(mutex_);
  seen_[request].push_back(std::move(received));
  std::deque<Answer>& scripted = scripts_[request];
  // Runs with the mutex held, which guards the token counter; taking the mutex again in there
  // would deadlock.
  if (scripted.empty()) return usual_answer(request);
  const Answer next = scripted.front();
  scripted.pop_front();
  return next;
}

Answer StandInService::usual_answer(const std::string& request) {
  if (request == "GET /api/v1/auth/discovery") return {200, json::write(discovery())};
  if (request == "POST /oauth/device/code") {
    // The code is valid for 600 s and may be polled every 4 s, the figures behind the waits that
    // the sign-in test expects.
    return {200, json::write(DeviceAuthorizationResponse{Secret("secret code"), "AB\x1B-CD", origin + "/oauth/device",
                                                         "", 600, 4})};
  }
  if (request == "POST /oauth/token") {
    // Numbered tokens let tests tell a rotated token from the one before.
    const std::string number = std::to_string(++tokens_issued_);
    return {200, json::write(OAuthTokenResponse{"Bearer", 3600, Secret("secret-access-" + number),
                                                Secret("secret-refresh-" + number)})};
  }
  if (request == "GET /api/v1/auth/session") {
    return {200,
            fmt::format(R"({{"contract_version":1,"authenticated":true,"subject":"acct:7","scopes":["server:publish"],)"
                        R"("token_expires_at":"{}","server_time_unix_s":{}}})",
                        session().token_expires_at, session().server_time_unix_s)};
  }
  if (request == "POST /api/v1/servers") {
    return {201, json::write(RegistrationResponse{listing(), Secret("secret-server"), origin + "/beat", 30})};
  }
  if (request == "PUT /api/v1/servers/a%2Fb/heartbeat")
    return {200, json::write(HeartbeatResponse{listing(), true, true, 30})};
  // Anything unknown gets a 404, so a wrongly built path shows up as a failure.
  return {request == "DELETE /api/v1/servers/a%2Fb" ? 204 : 404};
}

OAuthDiscovery StandInService::discovery() {
  return {.contract_version = 1,
          .issuer = origin,
          .authorization_endpoint = origin + "/oauth/authorize",
          .device_authorization_endpoint = origin + "/oauth/device/code",
          .device_verification_endpoint = origin + "/oauth/device",
          .token_endpoint = origin + "/oauth/token",
          .clients = {.dedicated_server = {"dedicated", std::string(device_code_grant)}},
          .scopes = {"play", "server:publish"},
          .refresh_token_rotation = true};
}

// The slash in the ID forces clients to escape it in paths.
PublicServer StandInService::listing() { return {.id = "a/b", .address = "192.0.2.1:28080"}; }

// The expiry is an hour after the service's current time, so a session is live whenever it is
// asked for.
SessionResponse StandInService::session() const {
  const std::int64_t now_s = time.utc_now().unix_s;
  return {1, true, "acct:7", {"server:publish"}, UtcTime{now_s + 3600}.to_rfc3339(), now_s};
}

}  // namespace game::executable_api

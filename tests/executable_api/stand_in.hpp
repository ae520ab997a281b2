#pragma once

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "executable_api/client.hpp"
#include "tls/stream.hpp"

namespace game::executable_api {

/// Time that passes only when somebody sleeps or skips it.
class FakeTime {
 public:
  static constexpr std::int64_t start_unix_s = 1'700'000'000;

  ServiceClock clock();
  void skip(Duration duration) { elapsed_ns_ += duration.count(); }
  Duration elapsed() const { return Duration(elapsed_ns_); }
  UtcTime utc_now() const;

 private:
  std::atomic<std::int64_t> elapsed_ns_ = 0;
};

struct Answer {
  int status = 200;
  std::string body;
  std::string headers;  ///< whole lines
};

struct SeenRequest {
  std::string head;
  std::string body;
};

/// The online service, over real HTTPS on loopback. It behaves well, except where a test has scripted its answers.
class StandInService {
 public:
  static inline const std::string origin = "https://service.test";

  StandInService();

  ServiceRoute route() const;
  ApiClient client();

  /// Queues answers for a request such as "GET /api/v1/auth/session", ahead of the usual one.
  void script(const std::string& request, std::vector<Answer> answers);

  std::vector<SeenRequest> seen(const std::string& request) const;

  static OAuthDiscovery discovery();
  static PublicServer listing();
  SessionResponse session() const;

  FakeTime time;

 private:
  Result<> serve(const platform::TcpStream& tcp);
  Answer answer(const std::string& request, SeenRequest received);
  Answer usual_answer(const std::string& request);

  engine::tls::TlsIdentity identity_;
  engine::tls::TlsContext context_;
  platform::TcpListener listener_;
  mutable std::mutex mutex_;
  std::map<std::string, std::deque<Answer>> scripts_;
  std::map<std::string, std::vector<SeenRequest>> seen_;
  int tokens_issued_ = 0;
  std::jthread thread_;
};

}  // namespace game::executable_api

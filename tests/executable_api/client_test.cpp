/*
 * Exercises the API client, the discovery checks, the device sign-in and the publishing decision
 * against a local HTTPS service. Tests script the answers to a request, make the call, then
 * compare its outcome, the requests that arrived and the fake time that was spent waiting. Waits
 * are therefore exact and cost no real time. Once the script runs out, the service gives its usual
 * good answer, which is why a case with two failures can still end in "ok".
 */
#include <gmock/gmock.h>

#include "executable_api/oauth/sign_in.hpp"
#include "executable_api/responses.hpp"
#include "kit/results.hpp"
#include "stand_in.hpp"

namespace game::executable_api {
namespace {

using namespace std::chrono_literals;
using kit::outcome_of;
using kit::value_of;
using testing::HasSubstr;
using testing::StartsWith;

// Method and path exactly as the service files its requests; any other spelling would script and
// count nothing.
const std::string session_request = "GET /api/v1/auth/session";
const TokenSet tokens{Secret("access"), Secret("refresh"), "dedicated", StandInService::origin + "/oauth/token"};

// At most three attempts are made, with waits of 750 ms and then 1500 ms, 2250 ms in all. A
// Retry-After of 120 s is cut to 30 s; a date 7 s after the fake clock's start gives 7 s; a
// negative number falls back to 750 ms. Refusals, redirects and bad bodies are not retried, so
// those cases leave the wait at zero. A message is cut to 2048 characters, not bytes, and a parse
// error names the type it found but not the value.
TEST(ApiClient, RetriesOnlyWhatMayPassAndReportsTheLastAnswer) {
  struct Case {
    std::vector<Answer> answers;
    std::string outcome;
    std::size_t attempts;
    Duration waited;
  };
  const Case cases[] = {
      {{{503}, {500}}, "ok", 3, 2250ms},
      {{{503}, {503}, {502, "<html>"}}, "API request failed with HTTP 502.", 3, 2250ms},
      {{{429, "", "Retry-After: 120\r\n"}}, "ok", 2, 30s},
      {{{429, "", "Retry-After: Tue, 14 Nov 2023 22:13:27 GMT\r\n"}}, "ok", 2, 7s},
      {{{429, "", "Retry-After: -20231115\r\n"}}, "ok", 2, 750ms},
      {{{403, R"({"message":"No.","more":1})"}}, "No.", 1},
      {{{403, fmt::format(R"({{"message":"{:é<3000}"}})", "")}}, fmt::format("{:é<2048}", ""), 1},
      {{{403, fmt::format(R"({{"message":"{:70000}"}})", "")}}, "API request failed with HTTP 403.", 1},
      {{{302, "", "Location: /api/v1/auth/session\r\n"}}, "API request failed with HTTP 302.", 1},
      {{{200, std::string(max_success_body_size + 1, ' ')}}, "API response was too large.", 1},
      {{{200, R"({"authenticated":"secret"})"}},
       "invalid API response: invalid type: string, expected a boolean at line 1 column 25",
       1},
      {{{200, R"({"subject":"a b"})"}},
       R"(invalid API response: signed grant rejected: InvalidClaim("subject") at line 1 column 16)",
       1},
  };
  for (const Case& each : cases) {
    // A new service for each case starts the clock, the script and the record from nothing.
    StandInService service;
    service.script(session_request, each.answers);
    EXPECT_EQ(outcome_of(service.client().session(tokens)), each.outcome);
    EXPECT_EQ(service.seen(session_request).size(), each.attempts) << each.outcome;
    EXPECT_EQ(service.time.elapsed(), each.waited) << each.outcome;
  }
}

TEST(ApiClient, SendsNothingToAnUnverifiedServiceOrWithAForgedHeader) {
  StandInService service;
  ServiceRoute wrong_name = service.route(), wrong_root = service.route();
  wrong_name.base_url = "https://other.test";
  wrong_root.trust_root_pem = StandInService().route().trust_root_pem;
  for (const ServiceRoute& route : {wrong_name, wrong_root}) {
    EXPECT_THAT(outcome_of(value_of(ApiClient::create(route, service.time.clock())).session(tokens)),
                StartsWith("API unavailable: "));
  }
  // A line break in a token would end the header and begin another, so the request must fail
  // before it is sent.
  EXPECT_THAT(outcome_of(service.client().session({Secret("a\r\nx-forged: 1")})), StartsWith("API unavailable: "));
  EXPECT_TRUE(service.seen(session_request).empty());
  // The ID becomes a segment of the request path, where two dots would mean the parent.
  EXPECT_EQ(outcome_of(service.client().remove_server({".."})), "The registry returned an unusable listing id.");
}

// The endpoint is compared after normalising: upper case in the host, the default port and "x/.."
// all vanish, so the first entry passes. A different scheme, port or host, a user name, a trailing
// slash or even an empty fragment puts it outside.
TEST(Discovery, KeepsTheSignInWithTheService) {
  const std::pair<std::string, std::string> endpoints[] = {
      {"https://SERVICE.test:443/x/../oauth/token", "ok"},  {"not a url", "an invalid endpoint"},
      {"http://service.test/oauth/token", "outside"},       {"https://service.test:8443/oauth/token", "outside"},
      {"https://service.test.evil/oauth/token", "outside"}, {"https://user@service.test/oauth/token", "outside"},
      {"https://service.test/oauth/token/", "outside"},     {"https://service.test/oauth/token#", "outside"},
  };
  for (const auto& [endpoint, outcome] : endpoints) {
    OAuthDiscovery discovery = StandInService::discovery();
    discovery.token_endpoint = endpoint;
    EXPECT_THAT(outcome_of(validate_discovery(StandInService::origin, discovery)), HasSubstr(outcome)) << endpoint;

    StandInService service;
    ApiClient client = service.client();
    // Refreshing applies the same rule to the endpoint kept with the tokens, so the refresh token
    // goes nowhere else.
    EXPECT_EQ(refresh(client, {.token_endpoint = endpoint}).has_value(), outcome == "ok") << endpoint;
  }

  // Each further flaw is one that is checked earlier.
  OAuthDiscovery discovery = StandInService::discovery();
  // Captures by reference, so each call judges the discovery with the flaws gathered so far.
  const auto verdict = [&] { return outcome_of(validate_discovery(StandInService::origin, discovery)); };
  discovery.clients.dedicated_server.grant_type = "password";
  EXPECT_THAT(verdict(), HasSubstr("device authorization"));
  discovery.scopes = {"Server:Publish"};
  EXPECT_THAT(verdict(), HasSubstr("required scopes"));
  discovery.issuer += "/";
  EXPECT_THAT(verdict(), HasSubstr("issuer"));
  discovery.refresh_token_rotation = false;
  EXPECT_THAT(verdict(), HasSubstr("rotation"));
  discovery.contract_version = 2;
  EXPECT_THAT(verdict(), HasSubstr("wire contract"));
}

// The service asks for 4 s between polls, and each slow_down adds 5 s. The first case waits 4, 4
// and 9 s. With slow_down alone the waits are 4, 9, 14 and so on: 15 of them make 585 s, and the
// next, 79 s, ends at 664 s, beyond the code's 600 s.
TEST(DeviceSignIn, PollsAtThePaceThatTheServiceAsksFor) {
  const Answer pending{400, R"({"error":"authorization_pending"})"};
  const Answer slow_down{400, R"({"error":"slow_down"})"};
  struct Case {
    std::vector<Answer> polls;
    std::string outcome;
    Duration waited;
  };
  const Case cases[] = {
      {{pending, slow_down}, "ok", 4s + 4s + 9s},
      {{{400, R"({"error":"access_denied","error_description":"Denied."})"}}, "Denied.", 4s},
      {{{200, R"(["bearer",60,"a","r"])"}}, "OAuth returned an unsupported token response.", 4s},
      {std::vector(20, slow_down), "The device authorization code expired.", 664s},
  };
  for (const Case& each : cases) {
    StandInService service;
    ApiClient client = service.client();
    service.script("POST /oauth/token", each.polls);
    EXPECT_EQ(outcome_of(device_sign_in(client, [](const auto&) {}, {})), each.outcome);
    EXPECT_EQ(service.time.elapsed(), each.waited) << each.outcome;
    // Form encoding turns the space in the device code into %20, not a plus sign.
    EXPECT_EQ(service.seen("POST /oauth/token").at(0).body,
              "grant_type=urn%3Aietf%3Aparams%3Aoauth%3Agrant-type%3Adevice_code&client_id=dedicated&device_code="
              "secret%20code");
  }

  StandInService service;
  ApiClient client = service.client();
  // The stop is requested while the code is being shown, before a token has been granted.
  std::stop_source stop;
  EXPECT_EQ(outcome_of(device_sign_in(
                client, [&](const auto&) { stop.request_stop(); }, stop.get_token())),
            "OAuth authorization was cancelled.");
}

// The expiry has an offset of one hour and equals second 101 in UTC, so at 100 the session has one
// second left and at 101 it counts as expired. The flaws pile up, and each new one is checked
// before those already there, which pins the order of the checks.
TEST(Session, MustBeLiveAndHoldThePublishingScope) {
  SessionResponse session{1, true, "acct:7", {"server:publish"}, "1970-01-01T01:01:41+01:00", 100};
  EXPECT_EQ(outcome_of(decide_publishing(session)), "ok");
  session.scopes = {"play"};
  EXPECT_THAT(outcome_of(decide_publishing(session)), HasSubstr("lacks the server:publish scope"));
  session.server_time_unix_s = 101;
  EXPECT_THAT(outcome_of(decide_publishing(session)), HasSubstr("expired access session"));
  session.token_expires_at = "1970-01-01";
  EXPECT_THAT(outcome_of(decide_publishing(session)), HasSubstr("invalid timestamp"));
  session.authenticated = false;
  EXPECT_THAT(outcome_of(decide_publishing(session)), HasSubstr("did not authorize"));
}

}  // namespace
}  // namespace game::executable_api

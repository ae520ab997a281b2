/*
 * Runs the publication of a server from sign-in to delisting, with real threads but the service's
 * fake time. The fixture keeps the vault folder and the service across runs, so calling `start`
 * again acts as a restart of the program. `update` has to be called repeatedly for anything to
 * progress, which the `run_until` helpers do until a condition holds. Tests then read the requests
 * that arrived, the prompts shown to the operator and the log.
 */
#include "executable_api/publication.hpp"

#include <gmock/gmock.h>

#include "executable_api/oauth/account_vault.hpp"
#include "kit/captured_log.hpp"
#include "kit/folders.hpp"
#include "kit/results.hpp"
#include "stand_in.hpp"

namespace game::executable_api {
namespace {

using namespace std::chrono_literals;
using kit::outcome_of;
using kit::value_of;
using testing::HasSubstr;
using testing::Not;

const std::string tokens = "POST /oauth/token";
const std::string session = "GET /api/v1/auth/session";
const std::string registration = "POST /api/v1/servers";
// The listing's ID is "a/b"; its slash must be escaped to stay within one path segment.
const std::string heartbeat = "PUT /api/v1/servers/a%2Fb/heartbeat";
const std::string removal = "DELETE /api/v1/servers/a%2Fb";

class PublishedServer : public testing::Test {
 protected:
  void start() {
    publication.reset();  // an earlier run must have ended before this one reads the vault
    publication.emplace(value_of(ApiRuntime::spawn(service.client(), vault)),
                        RegisterServerRequest{.name = "Yard", .port = 28080, .version = "1", .session_binding = "run"},
                        [this](std::string_view line) { prompts.emplace_back(line); });
  }

  /// Runs the control loop, with `step` of the service's time to each pass.
  void run_until(FunctionRef<bool()> done, Duration step = 0s) {
    // The pass limit turns a hang into a failure that shows the log. The real sleep lets the other
    // threads work, since fake time alone gives them no chance to run.
    for (int pass = 0; !done(); ++pass) {
      ensure(pass < 30'000, log.text());
      service.time.skip(step);
      // The 12 is the player count that the heartbeat body must repeat.
      publication->update(12);
      std::this_thread::sleep_for(1ms);
    }
  }

  void run_until_listed(Duration step = 0s) {
    run_until([&] { return publication->is_listed(); }, step);
  }
  void run_until_seen(const std::string& request, std::size_t count) {
    run_until([&] { return service.seen(request).size() >= count; }, 5s);
  }

  // Members are destroyed in reverse order, so the publication ends first, while the service, the
  // prompts, the vault and the log it uses still exist.
  kit::CapturedLog log;
  kit::TemporaryFolder folder;
  platform::Vault vault{folder.path(), Secret("the TLS key")};
  StandInService service;
  std::vector<std::string> prompts;
  std::optional<Publication> publication;
};

TEST_F(PublishedServer, SignsInListsBeatsRestartsAndDelists) {
  start();
  run_until_listed();
  // The service sends an escape character inside the code; it must not reach the operator's
  // terminal.
  EXPECT_THAT(prompts, testing::ElementsAre(
                           "To publish this server, open https://service.test/oauth/device and enter the code AB-CD"));
  EXPECT_THAT(service.seen(registration).at(0).head, HasSubstr("authorization: Bearer secret-access-1\r\n"));
  EXPECT_THAT(service.seen(registration).at(0).body, HasSubstr(R"("region":null,"version":"1","channel":"alpha")"));

  run_until_seen(heartbeat, 2);
  // Heartbeats carry the token issued by the registration, not the account's access token.
  EXPECT_THAT(service.seen(heartbeat).at(0).head, HasSubstr("authorization: Bearer secret-server\r\n"));
  EXPECT_EQ(service.seen(heartbeat).at(0).body,
            R"({"current_players":12,"max_players":12,"version":"1","world_name":null,"password_protected":false,)"
            R"("modded":false,"session_binding":"run"})");

  // The second token request is the refresh. It must use the first refresh token and must not
  // cause another registration.
  run_until_seen(tokens, 2);
  EXPECT_THAT(service.seen(tokens).at(1).body, HasSubstr("refresh_token=secret-refresh-1&"));
  EXPECT_EQ(service.seen(registration).size(), 1u);
  publication.reset();
  EXPECT_EQ(service.seen(removal).size(), 1u);

  // A day outlasts the access token's hour, so the next run has to refresh from the vault. The
  // prompt count of one shows that the operator was not asked again.
  service.time.skip(24h);
  start();
  run_until_listed();
  publication.reset();
  EXPECT_EQ(prompts.size(), 1u);
  // Refresh tokens rotate, so the stored one must be the latest. The ampersand keeps numbers such
  // as 10 from matching.
  EXPECT_THAT(service.seen(tokens).back().body, Not(HasSubstr("secret-refresh-1&")));
  EXPECT_EQ(service.seen(removal).size(), 2u);

  EXPECT_THAT(log.text(), Not(HasSubstr("secret")));
  for (const auto& file : value_of(platform::list_folder(folder.path()))) {
    EXPECT_THAT(kit::read_text(file), Not(HasSubstr("secret")));
  }
}

TEST_F(PublishedServer, RidesOutAnOutageWithoutTheOperator) {
  // Three failures use up all attempts of one session call, so the failure gets past the client's
  // own retries.
  service.script(session, std::vector(3, Answer{503}));
  service.script(registration, {{403}, {400}, {200, "{}"}});
  start();
  // Retry waits run on fake time, so each pass must move it on. Two refusals and an unusable body
  // come before the good answer, four registrations in all.
  run_until_listed(1s);
  EXPECT_EQ(service.seen(registration).size(), 4u);

  // The 404 says that the listing is gone, so a fifth registration follows, still without a new
  // prompt.
  service.script(heartbeat, {{503}, {503}, {503}, {404}});
  run_until_seen(registration, 5);
  EXPECT_THAT(log.text(), HasSubstr("Server heartbeat failed: API request failed with HTTP 503."));
  EXPECT_EQ(prompts.size(), 1u);
}

TEST_F(PublishedServer, AsksForANewSignInOnceTheOldOneIsDead) {
  // A 401 rejects the sign-in itself, unlike the 403 and 400 above, so a second prompt is due.
  service.script(registration, {{401}});
  start();
  run_until_listed(1s);
  EXPECT_EQ(prompts.size(), 2u);

  service.script(tokens, {{400, R"({"error":"invalid_grant","error_description":"Revoked."})"}});
  // Steps of 20 s soon bring the hour-old token to its refresh, which the scripted answer refuses.
  run_until([&] { return prompts.size() == 3; }, 20s);
  EXPECT_THAT(log.text(), HasSubstr("OAuth authorization expired: Revoked."));
}

TEST_F(PublishedServer, LeavesAListingThatItCouldNotRemoveToTheNextRun) {
  service.script(removal, {{503}});
  start();
  run_until_listed();
  // The first pass ends the listed run, whose removal meets the 503. The listing is remembered in
  // the vault, and the second removal succeeds, so no third is sent.
  for (int run = 0; run < 2; ++run) start();
  publication.reset();
  EXPECT_EQ(service.seen(removal).size(), 2u);
}

TEST_F(PublishedServer, ClearsOnlyASignInThatWasReadAndIsUseless) {
  const AccountCredentialVault account(vault);
  value_of(account.store({Secret("access"), Secret("refresh")}));
  const platform::Path file = value_of(platform::list_folder(folder.path())).at(0);
  // With the wrong key nothing can be read, which counts as no sign-in and must leave the file for
  // the right key.
  EXPECT_FALSE(value_of(AccountCredentialVault({folder.path(), Secret("another key")}).load()));
  EXPECT_EQ(value_of(account.load())->refresh_token.expose(), "refresh");

  // Sealed with the right key but lacking the tokens, this content is readable and useless, so
  // loading it deletes the file.
  value_of(value_of(vault.open("QuillMarrowden OAuth v1", "dedicated-server-publisher")).write(Secret("{}")));
  EXPECT_EQ(outcome_of(account.load()), "Stored OAuth credentials were invalid.");
  EXPECT_FALSE(exists(file));

  // A link in the file's place is reported and left alone, because nothing was read from it.
  std::filesystem::create_symlink(folder.path(), file);
  EXPECT_EQ(outcome_of(account.load()), "Could not read credential vault: not a regular file");
  EXPECT_TRUE(exists(file));
}

// Doubling 160 s would give 320 s, so the cap of 300 s takes over. Each failure is set at time
// zero, so waits do not add up, and a retry is allowed at the exact end of the wait.
TEST(BackOff, DoublesFromFiveSecondsToFiveMinutes) {
  BackOff back_off;
  for (const Duration wait : {5s, 10s, 20s, 40s, 80s, 160s, 300s, 300s}) {
    back_off.fail(Instant());
    EXPECT_FALSE(back_off.allows(Instant(wait - 1ms)));
    EXPECT_TRUE(back_off.allows(Instant(wait)));
  }
}

}  // namespace
}  // namespace game::executable_api

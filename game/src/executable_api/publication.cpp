/*
 * Keeps a game server publicly listed, driven by repeated calls of `update`. Two state machines,
 * one for the authorization and one for the listing, each with its own back-off, decide what to
 * ask of the runtime. Answers come back as events, and the `handle` overloads move the states on.
 * A listing is pursued only while the authorization is granted, and each request sets a waiting
 * state so that the next `update` does not repeat it.
 */
#include "executable_api/publication.hpp"

#include <algorithm>

#include "support/log.hpp"
#include "support/text.hpp"

namespace game::executable_api {
namespace {

using namespace std::chrono_literals;

constexpr Logger logger("quillmarrowden_server");
// With 3 players the listing shows room for 8, with 12 it shows 12, so the maximum never falls
// below the players present.
constexpr std::uint16_t least_advertised_capacity = 8;

}  // namespace

void BackOff::fail(Instant now) {
  // From zero the delays run 5, 10, 20, 40, 80 and 160 s, then stay at 300. The lower bound
  // matters because doubling zero would never get started.
  delay_ = std::clamp<Duration>(2 * delay_, 5s, 5min);
  not_before_ = now + delay_;
}

void Publication::update(std::uint16_t players_in_game) {
  listing_.current_players = players_in_game;
  listing_.max_players = std::max(players_in_game, least_advertised_capacity);

  // The heartbeat is built from the states as the last `update` left them. The events come before
  // the two pursuits, so an authorization that arrives now can lead to a registration in the same
  // call.
  runtime_.tick(heartbeat());
  // Picks the `handle` overload by the type of the event, so a new type of event needs one of its
  // own.
  for (const ApiEvent& event : runtime_.drain()) match(event, [this](const auto& news) { handle(news); });
  pursue_authorization();
  pursue_listing();
}

HeartbeatRequest Publication::heartbeat() const {
  return {.current_players = listing_.current_players,
          .max_players = listing_.max_players,
          .version = listing_.version,
          .world_name = listing_.world_name,
          .modded = listing_.modded,
          .session_binding = is_listed() ? std::optional(listing_.session_binding) : std::nullopt};
}

void Publication::pursue_authorization() {
  if (authorization_ == Authorization::Awaited || authorization_ == Authorization::Granted) return;
  if (!authorization_back_off_.allows(runtime_.clock().now())) return;
  // The first check leaves only the states that need work: `NeedsSignIn` involves the operator,
  // anything else is tried with a refresh.
  authorization_ == Authorization::NeedsSignIn ? runtime_.authorize_device() : runtime_.refresh_tokens();
  authorization_ = Authorization::Awaited;
}

void Publication::pursue_listing() {
  // `Pending` has a request under way and `Held` needs none, so registration starts from `None`
  // alone.
  if (authorization_ != Authorization::Granted || listing_state_ != Listing::None) return;
  if (!listing_back_off_.allows(runtime_.clock().now())) return;
  runtime_.register_server(listing_);
  listing_state_ = Listing::Pending;
}

// `remedy` is the way back that `pursue_authorization` will take once the back-off allows it.
void Publication::lose_authorization(Authorization remedy) {
  authorization_ = remedy;
  authorization_back_off_.fail(runtime_.clock().now());
}

void Publication::lose_listing() {
  listing_state_ = Listing::None;
  listing_back_off_.fail(runtime_.clock().now());
}

void Publication::handle(const DeviceAuthorizationPrompt& prompt) {
  // The address and the code come from the service, so control characters are taken out before
  // they reach the operator's terminal.
  console_(text::without_control_characters(
      fmt::format("To publish this server, open {} and enter the code {}", prompt.verification_uri, prompt.user_code)));
}

void Publication::handle(const PublishingAuthorized& authorized) {
  // Tested before the state changes, so a repeated grant is not logged again.
  if (authorization_ != Authorization::Granted) logger.info("authorized to publish as {}", authorized.session.subject);
  authorization_ = Authorization::Granted;
  authorization_back_off_.reset();
}

void Publication::handle(const AuthorizationRequired& required) {
  logger.info("{}", required.message);
  // Adds no back-off, unlike a failure, so the sign-in can start in this same `update` unless an
  // earlier delay is still running.
  authorization_ = Authorization::NeedsSignIn;
}

void Publication::handle(const AuthorizationFailed& failed) {
  logger.warn("authorization failed: {}", failed.message);
  lose_authorization(Authorization::NeedsSignIn);
  // A listing left at `Pending` would keep `pursue_listing` from registering again. One that is
  // `Held` is left alone.
  if (listing_state_ == Listing::Pending) lose_listing();
}

void Publication::handle(const RegistrationRejected& rejected) {
  logger.warn("the registry rejected the listing: {}", rejected.message);
  // Tries a refresh first, which needs no operator. The listing is given up as well, so
  // registration waits for both the new grant and its own back-off.
  lose_authorization(Authorization::NeedsRenewal);
  lose_listing();
}

void Publication::handle(const PublishingRefused& refused) {
  logger.warn("publishing refused: {}", refused.message);
  // A new sign-in needs the operator and holds up the heartbeats meanwhile, so an outage must not lead to one.
  lose_authorization(refused.may_pass ? Authorization::NeedsRenewal : Authorization::NeedsSignIn);
}

void Publication::handle(const ServerRegistered& registered) {
  logger.info("{} public listing {} at {}", registered.created ? "created" : "updated", registered.listing.id,
              registered.listing.address);
  listing_state_ = Listing::Held;
  // The next loss starts again from the shortest delay.
  listing_back_off_.reset();
}

void Publication::handle(const HeartbeatAccepted& accepted) {
  logger.debug("heartbeat: approved {}, published {}", accepted.approved, accepted.published);
}

void Publication::handle(const RegistrationLost& lost) {
  logger.warn("the server is not listed: {}", lost.message);
  // The authorization stays as it is, so the server can register again without a new sign-in.
  lose_listing();
}

void Publication::handle(const RegistryNotice& notice) { logger.warn("{}", notice.message); }

}  // namespace game::executable_api

/*
 * Defines the plain records exchanged with the registry and, beside those that cross the wire as
 * JSON, the schema that lists their fields. A registration goes out first, and its response brings
 * the listing id and the token that heartbeats and removal then use. Requests are described with
 * `schema::record`, answers with `schema::strict_record`. Struct and `schema_of` are kept in step
 * by hand, so a new field has to be added to both.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "support/schema.hpp"
#include "support/secret.hpp"

// What travels to and from the public server registry.
namespace game::executable_api {

// Carries the player counts along with the fixed details, so repeating an old request also repeats
// its old counts until the next heartbeat corrects them.
struct RegisterServerRequest {
  std::string name;
  std::optional<std::string> description;
  std::uint16_t port = 0;
  std::optional<std::string> region;
  std::string version;
  // Goes out as "alpha" unless the caller sets another channel.
  std::string channel = "alpha";
  std::optional<std::string> world_name;
  std::uint16_t current_players = 0;
  std::uint16_t max_players = 0;
  bool password_protected = false;
  bool modded = false;
  bool dedicated = true;
  std::string tls_certificate_der_base64url;
  std::string tls_certificate_sha256_base64url;
  std::string tls_server_name;
  std::string server_binding;
  std::string session_binding;
};

constexpr auto schema_of(schema::Of<RegisterServerRequest>) {
  using Self = RegisterServerRequest;
  return schema::record("RegisterServerRequest", QM_FIELD(name), QM_FIELD(description), QM_FIELD(port),
                        QM_FIELD(region), QM_FIELD(version), QM_FIELD(channel), QM_FIELD(world_name),
                        QM_FIELD(current_players), QM_FIELD(max_players), QM_FIELD(password_protected),
                        QM_FIELD(modded), QM_FIELD(dedicated), QM_FIELD(tls_certificate_der_base64url),
                        QM_FIELD(tls_certificate_sha256_base64url), QM_FIELD(tls_server_name), QM_FIELD(server_binding),
                        QM_FIELD(session_binding));
}

// Repeats the parts of a registration that can be updated while the listing is held. Name, port
// and the certificate fields are absent, so a change to those takes a new registration.
struct HeartbeatRequest {
  std::uint16_t current_players = 0;
  std::uint16_t max_players = 0;
  std::string version;
  std::optional<std::string> world_name;
  bool password_protected = false;
  bool modded = false;
  // Optional here though plain in `RegisterServerRequest`, so a heartbeat can go out without one.
  std::optional<std::string> session_binding;
};

constexpr auto schema_of(schema::Of<HeartbeatRequest>) {
  using Self = HeartbeatRequest;
  return schema::record("HeartbeatRequest", QM_FIELD(current_players), QM_FIELD(max_players), QM_FIELD(version),
                        QM_FIELD(world_name), QM_FIELD(password_protected), QM_FIELD(modded),
                        QM_FIELD(session_binding));
}

struct PlayerCount {
  std::uint16_t current = 0;
  std::uint16_t max = 0;
};

constexpr auto schema_of(schema::Of<PlayerCount>) {
  using Self = PlayerCount;
  return schema::strict_record("PlayerCount", QM_FIELD(current), QM_FIELD(max));
}

/// The registry's view of one listing.
struct PublicServer {
  std::string id;
  std::string name;
  std::optional<std::string> description;
  std::string address;
  std::string host;
  std::uint16_t port = 0;
  std::optional<std::string> region;
  std::optional<std::string> version;
  std::string channel;
  std::optional<std::string> world_name;
  PlayerCount players;
  bool password_protected = false;
  bool modded = false;
  // Starts as false, unlike `dedicated` in the request, so true has to come from the registry's
  // answer.
  bool dedicated = false;
  std::string tls_certificate_der_base64url;
  std::string tls_certificate_sha256_base64url;
  std::string tls_server_name;
  std::string server_binding;
  std::string session_binding;
  std::optional<std::string> last_seen_at;
};

constexpr auto schema_of(schema::Of<PublicServer>) {
  using Self = PublicServer;
  return schema::strict_record("PublicServer", QM_FIELD(id), QM_FIELD(name), QM_FIELD(description), QM_FIELD(address),
                               QM_FIELD(host), QM_FIELD(port), QM_FIELD(region), QM_FIELD(version), QM_FIELD(channel),
                               QM_FIELD(world_name), QM_FIELD(players), QM_FIELD(password_protected), QM_FIELD(modded),
                               QM_FIELD(dedicated), QM_FIELD(tls_certificate_der_base64url),
                               QM_FIELD(tls_certificate_sha256_base64url), QM_FIELD(tls_server_name),
                               QM_FIELD(server_binding), QM_FIELD(session_binding), QM_FIELD(last_seen_at));
}

struct RegistrationResponse {
  PublicServer data;
  // Has to reach the credential store before the listing counts as held; `PublisherRuntime` keeps
  // that order.
  Secret server_token;
  std::string heartbeat_url;
  // A proposal rather than an order: `ApiRuntime` clamps it to between 5 and 300 s, so 0 becomes
  // 5.
  std::uint64_t next_heartbeat_seconds = 0;
};

constexpr auto schema_of(schema::Of<RegistrationResponse>) {
  using Self = RegistrationResponse;
  return schema::strict_record("RegistrationResponse", QM_FIELD(data), QM_FIELD(server_token), QM_FIELD(heartbeat_url),
                               QM_FIELD(next_heartbeat_seconds));
}

// Needs no schema, because `created` is taken from the HTTP status and only `response` is read
// from the body.
struct Registration {
  bool created = false;  ///< as opposed to updated
  RegistrationResponse response;
};

struct HeartbeatResponse {
  PublicServer data;
  // Passed on to the control loop together with `published`; neither affects when the next
  // heartbeat is due.
  bool approved = false;
  bool published = false;
  std::uint64_t next_heartbeat_seconds = 0;
};

constexpr auto schema_of(schema::Of<HeartbeatResponse>) {
  using Self = HeartbeatResponse;
  return schema::strict_record("HeartbeatResponse", QM_FIELD(data), QM_FIELD(approved), QM_FIELD(published),
                               QM_FIELD(next_heartbeat_seconds));
}

/// A listing that we hold, with the token that keeps it alive and removes it.
struct PublisherRegistration {
  // Ends up in request paths, so it goes through `listing_path` before each use.
  std::string server_id;
  Secret server_token;
};

}  // namespace game::executable_api

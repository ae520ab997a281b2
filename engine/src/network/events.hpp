/*
 * Defines the messages that tell a client about one-time happenings, as plain structs gathered in
 * the ServerEvent variant. Each struct has a schema_of overload beside it that lists its fields
 * for serialization, so a new field has to go into both. ServerHandle moves these events into a
 * bounded queue per peer, and a new kind of event must join the variant to be sent that way.
 */
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "contracts/contract.hpp"
#include "network/world_identity.hpp"
#include "parts/blueprint.hpp"

// What the server tells a client once, reliably and in order.
namespace engine::network {

/// The first event of every connection.
struct Joined {
  // ServerHandle numbers peers from 1, so the default 0 names no peer.
  std::uint64_t peer_id = 0;
  WorldIdentity world_identity;
};
constexpr auto schema_of(schema::Of<Joined>) {
  using Self = Joined;
  return schema::record("Joined", QM_FIELD(peer_id), QM_FIELD(world_identity));
}

/// A line for the player to read, such as why a command was refused.
struct Notice {
  std::string text;
};
constexpr auto schema_of(schema::Of<Notice>) {
  using Self = Notice;
  return schema::record("Notice", QM_FIELD(text));
}

struct ContractClaimed {
  std::string id;
};
constexpr auto schema_of(schema::Of<ContractClaimed>) {
  using Self = ContractClaimed;
  return schema::record("ContractClaimed", QM_FIELD(id));
}

struct ContractUpdated {
  std::string id;
  contracts::ContractStatus status{};
};
constexpr auto schema_of(schema::Of<ContractUpdated>) {
  using Self = ContractUpdated;
  return schema::record("ContractUpdated", QM_FIELD(id), QM_FIELD(status));
}

struct Payout {
  std::string contract;
  // Unsigned, so an event can't express a deduction.
  std::uint64_t credits = 0;
};
constexpr auto schema_of(schema::Of<Payout>) {
  using Self = Payout;
  return schema::record("Payout", QM_FIELD(contract), QM_FIELD(credits));
}

struct Blueprint {
  // Carries the whole design, while Blueprints lists names without their contents.
  parts::VehicleBlueprint blueprint;
};
constexpr auto schema_of(schema::Of<Blueprint>) {
  using Self = Blueprint;
  return schema::record("Blueprint", QM_FIELD(blueprint));
}

struct Blueprints {
  std::vector<std::string> names;
};
constexpr auto schema_of(schema::Of<Blueprints>) {
  using Self = Blueprints;
  return schema::record("Blueprints", QM_FIELD(names));
}

using ServerEvent = std::variant<Joined, Notice, ContractClaimed, ContractUpdated, Payout, Blueprint, Blueprints>;

}  // namespace engine::network

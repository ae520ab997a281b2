#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "parts/logic_link.hpp"
#include "support/schema.hpp"

namespace engine::systems {

struct PortWithoutPipe {
  parts::Cell block;
  std::string port;
};

/// A network will not take what it was offered: because of this port, or of the port "network" for what it holds.
struct IncompatibleContent {
  std::uint32_t network = 0;
  parts::Cell block;
  std::string port;
};

struct LogicTypeMismatch {
  parts::LogicLink link;
};

/// Also for a link to or from a port that does not exist.
struct InvalidLogicDirection {
  parts::LogicLink link;
};

struct InvalidPartPort {
  parts::Cell block;
  std::string message;
};

/// A flaw in a vehicle's plumbing or wiring. None is fatal: the rest of the vehicle works.
using SystemDiagnostic =
    std::variant<PortWithoutPipe, IncompatibleContent, LogicTypeMismatch, InvalidLogicDirection, InvalidPartPort>;

std::string describe(const SystemDiagnostic& diagnostic);

/// A load that wanted power and has no source.
struct Unpowered {
  parts::Cell load;
  float requested_power_w = 0.0f;

  bool operator==(const Unpowered&) const = default;
};

constexpr auto schema_of(schema::Of<Unpowered>) {
  using Self = Unpowered;
  return schema::record("Unpowered", QM_FIELD(load), QM_FIELD(requested_power_w));
}

/// A load whose source gave less than it wanted.
struct PowerLimited {
  parts::Cell load;
  parts::Cell source;
  float requested_power_w = 0.0f;
  float delivered_power_w = 0.0f;

  bool operator==(const PowerLimited&) const = default;
};

constexpr auto schema_of(schema::Of<PowerLimited>) {
  using Self = PowerLimited;
  return schema::record("PowerLimited", QM_FIELD(load), QM_FIELD(source), QM_FIELD(requested_power_w),
                        QM_FIELD(delivered_power_w));
}

using ElectricalCircuitDiagnostic = std::variant<Unpowered, PowerLimited>;

}  // namespace engine::systems

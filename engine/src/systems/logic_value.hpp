/*
 * Gives each kind of logic signal its own struct with defaults, equality and a schema, and joins
 * the six in one variant. `LogicNetwork` reads a port without a matching signal as
 * `Value{}.value`, so the defaults of `Number`, `OnOff` and `Electric` are also what a device sees
 * there.
 */
#pragma once

#include <array>
#include <cstdint>
#include <variant>

#include "support/schema.hpp"
#include "systems/effort_flow.hpp"

namespace engine::systems {

struct Number {
  float value = 0.0f;

  bool operator==(const Number&) const = default;
};

constexpr auto schema_of(schema::Of<Number>) { return schema::wrapper("Number", &Number::value); }

struct OnOff {
  bool value = false;

  bool operator==(const OnOff&) const = default;
};

constexpr auto schema_of(schema::Of<OnOff>) { return schema::wrapper("OnOff", &OnOff::value); }

/// The volts and amperes on offer.
struct Electric {
  EffortFlow value;

  bool operator==(const Electric&) const = default;
};

constexpr auto schema_of(schema::Of<Electric>) { return schema::wrapper("Electric", &Electric::value); }

struct Composite {
  // The braces zero all 32 floats; without them a default-initialised array would hold
  // indeterminate values.
  std::array<float, 32> value{};

  bool operator==(const Composite&) const = default;
};

constexpr auto schema_of(schema::Of<Composite>) { return schema::wrapper("Composite", &Composite::value); }

struct Video {
  std::uint32_t value = 0;

  bool operator==(const Video&) const = default;
};

constexpr auto schema_of(schema::Of<Video>) { return schema::wrapper("Video", &Video::value); }

// Has no single `value` member, so it is described as a record, and `LogicNetwork::read`, which
// returns `Value::value`, cannot be used with it.
struct Sound {
  std::uint32_t stream_id = 0;
  float gain = 0.0f;
  float pitch = 1.0f;

  bool operator==(const Sound&) const = default;
};

constexpr auto schema_of(schema::Of<Sound>) {
  using Self = Sound;
  return schema::record("Sound", QM_FIELD(stream_id), QM_FIELD(gain), QM_FIELD(pitch));
}

/// What a logic port holds. The alternatives are in the order of `parts::LogicType`.
using LogicValue = std::variant<Number, OnOff, Electric, Composite, Video, Sound>;

}  // namespace engine::systems

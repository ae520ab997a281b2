#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "parts/definition.hpp"
#include "support/json/reader.hpp"
#include "support/json/schema_writer.hpp"
#include "support/json/writer.hpp"

namespace engine::parts {

/// A type of part. The number holds within one process only: files and messages carry the canonical id.
///
/// Each accessor looks into the process-wide catalog under its lock, so code that runs every tick keeps the answers.
struct BlockKind {
  std::uint64_t value = 0;

  /// Any text will do: an id that the catalog does not know gets a placeholder.
  static BlockKind from_canonical_id(std::string_view id);

  /// Valid for the life of the process.
  const PartDefinition& definition() const;

  const std::string& canonical_id() const { return definition().id; }
  std::uint64_t cost_credits() const { return definition().cost_credits; }
  bool is_installed() const { return definition().installed; }
  Adapter adapter() const { return definition().adapter; }
  const std::string& archetype() const { return definition().simulation.adapter; }
  bool is_reservoir_volume() const { return adapter() == Adapter::ReservoirVolume; }
  std::optional<float> parameter(std::string_view name) const { return definition().parameter(name); }

  /// Null when the part has no such parameter.
  const PartConfigurationParameterDefinition* configuration_parameter(std::string_view name) const;

  auto operator<=>(const BlockKind&) const = default;
};

/// The JSON form of a `BlockKind`.
struct AsCanonicalId {
  static void read(json::Reader& reader, BlockKind& kind);
  static void write(json::Writer& writer, BlockKind kind);
  static json::Value describe(json::SchemaWriter& writer);
};

/// The placeholders that one client's connection has brought about. Placeholders are never freed, so each connection
/// gets only so many, and no client can use up the room that the catalog keeps for all of them.
struct PlaceholderAllowance {
  static constexpr std::size_t per_connection = 256;
  std::size_t used = 0;
};

/// While one lives, the JSON that its thread reads is taken to come from a client. An overlong part id fails the read;
/// an id that may not have a placeholder reads as the unknown part, and the input is then refused.
class ReadingNetworkInput {
 public:
  explicit ReadingNetworkInput(PlaceholderAllowance& allowance);
  ReadingNetworkInput(const ReadingNetworkInput&) = delete;
  ~ReadingNetworkInput();

  /// Why what was read must not be used, worded for the player.
  const std::optional<std::string>& refusal() const { return refusal_; }

  /// The kind of an id in the input; where the id may not have a placeholder, the unknown part's, and a refusal.
  BlockKind kind_of(std::string_view id);

 private:
  PlaceholderAllowance& allowance_;
  ReadingNetworkInput* outer_;
  std::optional<std::string> refusal_;
};

}  // namespace engine::parts

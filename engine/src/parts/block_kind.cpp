#include "parts/block_kind.hpp"

#include "parts/catalog.hpp"
#include "support/functional.hpp"

namespace engine::parts {
namespace {

thread_local bool is_reading_network_input = false;

}  // namespace

BlockKind BlockKind::from_canonical_id(std::string_view id) { return catalog().resolve(id); }

const PartDefinition& BlockKind::definition() const { return catalog().definition(*this); }

const PartConfigurationParameterDefinition* BlockKind::configuration_parameter(std::string_view name) const {
  return find_value(definition().simulation.configuration, name);
}

void AsCanonicalId::read(json::Reader& reader, BlockKind& kind) {
  const std::string_view id = reader.string();
  const Result<BlockKind> resolved =
      is_reading_network_input ? catalog().resolve_for_client(id) : catalog().resolve(id);
  if (!resolved) reader.refuse(resolved.error());
  kind = *resolved;
}

void AsCanonicalId::write(json::Writer& writer, BlockKind kind) { writer.string(kind.canonical_id()); }

json::Value AsCanonicalId::describe(json::SchemaWriter&) {
  return json::Value::Members{{"description", "A part's canonical id, such as core:seat."}, {"type", "string"}};
}

ReadingNetworkInput::ReadingNetworkInput() : was_reading_(std::exchange(is_reading_network_input, true)) {}

ReadingNetworkInput::~ReadingNetworkInput() { is_reading_network_input = was_reading_; }

}  // namespace engine::parts

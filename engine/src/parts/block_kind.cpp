/*
 * Translates between part ids and BlockKinds through the catalog. Reading has two modes, chosen by
 * a thread-local pointer: with no ReadingNetworkInput alive on the thread, ids go straight to the
 * catalog; otherwise their length is checked and the client's allowance applies.
 */
#include "parts/block_kind.hpp"

#include "parts/catalog.hpp"
#include "support/functional.hpp"
#include "support/text.hpp"

namespace engine::parts {
namespace {

thread_local ReadingNetworkInput* reading_network_input = nullptr;

}  // namespace

BlockKind BlockKind::from_canonical_id(std::string_view id) { return catalog().resolve(id); }

const PartDefinition& BlockKind::definition() const { return catalog().definition(*this); }

const PartConfigurationParameterDefinition* BlockKind::configuration_parameter(std::string_view name) const {
  return find_value(definition().simulation.configuration, name);
}

void AsCanonicalId::read(json::Reader& reader, BlockKind& kind) {
  const std::string_view id = reader.string();
  if (!reading_network_input) {
    kind = catalog().resolve(id);
  } else if (id.size() > max_canonical_id_bytes) {
    reader.refuse(fmt::format("part id exceeds {} bytes", max_canonical_id_bytes));
  } else {
    kind = reading_network_input->kind_of(id);
  }
}

void AsCanonicalId::write(json::Writer& writer, BlockKind kind) { writer.string(kind.canonical_id()); }

json::Value AsCanonicalId::describe(json::SchemaWriter&) {
  return json::Value::Members{{"description", "A part's canonical id, such as core:seat."}, {"type", "string"}};
}

ReadingNetworkInput::ReadingNetworkInput(PlaceholderAllowance& allowance)
    : allowance_(allowance), outer_(std::exchange(reading_network_input, this)) {}

// Brings back the guard that was active before, so nested guards must end in reverse order, on the
// thread that made them.
ReadingNetworkInput::~ReadingNetworkInput() { reading_network_input = outer_; }

BlockKind ReadingNetworkInput::kind_of(std::string_view id) {
  const Result<BlockKind> resolved = catalog().resolve_for_client(id, allowance_);
  if (resolved) return *resolved;
  // Reading carries on after an unknown id, and only the first one is reported.
  if (!refusal_)
    refusal_ = fmt::format("Command refused: part {} is unknown here, and {}", text::quoted(id), resolved.error());
  return {};
}

}  // namespace engine::parts

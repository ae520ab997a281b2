#include "network/commands.hpp"

#include <algorithm>
#include <charconv>

#include "support/json.hpp"
#include "support/text.hpp"

namespace engine::network {
namespace {

/// No integer of a command has more digits than 2^64, which has 20.
constexpr std::size_t max_integer_digits = 20;

/// A notice names a stranger's key, but the stranger does not get to choose the notice's size.
constexpr std::size_t longest_key_shown = 64;

/// The digits of a number written with a fraction or an exponent whose value is a whole number that fits in 64 bits,
/// as in 7.0, 7e0 and 70e-1. Nothing for any other number.
std::optional<std::string> as_digits_alone(std::string_view number) {
  if (number.find_first_of(".eE") == std::string_view::npos) return std::nullopt;
  const bool negative = number.starts_with('-');
  if (negative) number.remove_prefix(1);

  const std::size_t exponent_at = std::min(number.find_first_of("eE"), number.size());
  long long power = 0;
  if (exponent_at < number.size()) {
    std::string_view exponent = number.substr(exponent_at + 1);
    if (exponent.starts_with('+')) exponent.remove_prefix(1);
    const auto [end, error] = std::from_chars(exponent.begin(), exponent.end(), power);
    if (error != std::errc{} || end != exponent.end()) return std::nullopt;
  }
  const std::string_view mantissa = number.substr(0, exponent_at);
  const std::size_t point = mantissa.find('.');
  std::string digits(mantissa.substr(0, point));
  if (point != std::string_view::npos) {
    const std::string_view fraction = mantissa.substr(point + 1);
    digits += fraction;
    power -= static_cast<long long>(fraction.size());
  }

  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  if (digits.empty()) return "0";
  for (; power < 0; ++power) {
    if (digits.back() != '0') return std::nullopt;
    digits.pop_back();
  }
  if (digits.size() > max_integer_digits || power > static_cast<long long>(max_integer_digits - digits.size())) {
    return std::nullopt;
  }
  digits.append(static_cast<std::size_t>(power), '0');
  return negative ? "-" + digits : digits;
}

/// Writes every whole number of the tree in digits alone. Whether it changed any.
bool respell_whole_numbers(json::Value& value) {
  if (auto* number = value.get<json::Value::Number>()) {
    std::optional<std::string> digits = as_digits_alone(number->text);
    if (digits) number->text = *std::move(digits);
    return digits.has_value();
  }
  bool changed = false;
  if (auto* elements = value.get<json::Value::Array>()) {
    for (json::Value& element : *elements) changed |= respell_whole_numbers(element);
  }
  if (auto* members = value.get<json::Value::Members>()) {
    for (auto& [key, member] : *members) changed |= respell_whole_numbers(member);
  }
  return changed;
}

/// A standard JSON Schema validator takes 7.0 and 7e0 for integers, so the schema cannot refuse them, and a command
/// that the schema allows must not cost the connection. The server still reads integers in digits alone, and such a
/// command is refused.
std::optional<std::string> refusal_of_whole_numbers(std::string_view body, std::string_view why) {
  Result<json::Value> tree = json::read<json::Value>(body);
  if (!tree || !respell_whole_numbers(*tree) || !json::read<ClientCommand>(json::write(*tree))) return std::nullopt;
  return fmt::format("Command refused: write integers in digits alone ({})", why);
}

/// The first key of an object that a record of this type does not have.
template <class Record>
std::optional<std::string> unknown_key_of(const json::Value& value) {
  const auto* members = value.get<json::Value::Members>();
  if (!members) return std::nullopt;
  for (const auto& [key, member] : *members) {
    bool known = false;
    schema::of<Record>.for_each_field([&](const auto& field) { known |= field.key == key; });
    if (!known) return key;
  }
  return std::nullopt;
}

/// The JSON of a record's field, in its object or its array form.
template <class Record>
const json::Value* field_of(const json::Value& value, std::string_view key) {
  if (const auto* elements = value.get<json::Value::Array>()) {
    std::size_t index = 0, found = elements->size();
    schema::of<Record>.for_each_field([&](const auto& field) {
      if (field.key == key) found = index;
      ++index;
    });
    return found < elements->size() ? &(*elements)[found] : nullptr;
  }
  return value.find(key);
}

/// A blueprint is kept for good, so a key that the grid's reader would skip, such as a misspelt part_configurations,
/// is named rather than lost.
std::optional<std::string> refusal_of_unknown_keys(std::string_view body) {
  const Result<json::Value> tree = json::read<json::Value>(body);
  const json::Value* command = tree ? tree->find(schema::of<SaveBlueprint>.name) : nullptr;
  const json::Value* grid = command ? field_of<SaveBlueprint>(*command, "grid") : nullptr;
  if (!grid) return std::nullopt;

  std::optional<std::string> unknown = unknown_key_of<parts::VehicleGrid>(*grid);
  const json::Value* blocks = field_of<parts::VehicleGrid>(*grid, "blocks");
  if (const auto* elements = blocks ? blocks->get<json::Value::Array>() : nullptr) {
    for (auto block = elements->begin(); !unknown && block != elements->end(); ++block) {
      unknown = unknown_key_of<parts::PlacedBlock>(*block);
    }
  }
  if (!unknown) return std::nullopt;
  return fmt::format("Blueprint refused: its grid holds the unknown key {}",
                     text::quoted(text::first_characters(*unknown, longest_key_shown)));
}

/// Stands for the stricter form of a block in the schema.
struct BlueprintBlock {};

}  // namespace

void AsBlueprintGrid::read(json::Reader& reader, parts::VehicleGrid& grid) { json::read_into(reader, grid); }

void AsBlueprintGrid::write(json::Writer& writer, const parts::VehicleGrid& grid) { json::write_value(writer, grid); }

json::Value AsBlueprintGrid::describe(json::SchemaWriter& writer) {
  return writer.reference("BlueprintGrid", typeid(AsBlueprintGrid), [&] {
    const auto strict = [&](std::string_view name) {
      json::Value record = writer.definition(name);
      record["additionalProperties"] = false;
      return record;
    };
    writer.describe<parts::VehicleGrid>();
    json::Value grid = strict(schema::of<parts::VehicleGrid>.name);
    grid["properties"]["blocks"]["items"] = writer.reference(
        "BlueprintBlock", typeid(BlueprintBlock), [&] { return strict(schema::of<parts::PlacedBlock>.name); });
    return grid;
  });
}

Result<ReadCommand> decode_command(std::string_view body, parts::PlaceholderAllowance& placeholders) {
  parts::ReadingNetworkInput from_a_client(placeholders);
  Result<ClientCommand> command = json::read<ClientCommand>(body);
  if (!command) {
    std::optional<std::string> refusal = refusal_of_whole_numbers(body, command.error());
    if (!refusal) return std::unexpected(std::move(command.error()));
    return ReadCommand{std::unexpected(*std::move(refusal))};
  }
  if (from_a_client.refusal()) return ReadCommand{std::unexpected(*from_a_client.refusal())};
  if (std::holds_alternative<SaveBlueprint>(*command)) {
    if (std::optional<std::string> refusal = refusal_of_unknown_keys(body)) {
      return ReadCommand{std::unexpected(*std::move(refusal))};
    }
  }
  return ReadCommand{std::move(command)};
}

}  // namespace engine::network

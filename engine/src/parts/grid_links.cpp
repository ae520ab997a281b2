#include <algorithm>

#include "parts/grid.hpp"
#include "parts/ports.hpp"

namespace engine::parts {
namespace {

/// What checking a link needs to know of a port.
struct Terminal {
  LogicPortKey key;
  LogicType kind;
  LogicDirection direction;
  bool is_driven = false;
};

/// Sorted by key, and among equal keys with the last block's first.
std::vector<Terminal> terminals_of(const std::vector<PlacedBlock>& blocks) {
  std::vector<Terminal> terminals;
  for (const PlacedBlock& block : blocks) {
    for (const LogicPort& port : logic_ports(block.kind, block.coord, block.rotation)) {
      terminals.push_back({port.key, port.kind, port.direction});
    }
  }
  std::ranges::reverse(terminals);
  std::ranges::stable_sort(terminals, {}, &Terminal::key);
  return terminals;
}

Terminal* find_terminal(std::vector<Terminal>& terminals, const LogicPortKey& key) {
  const auto found = std::ranges::lower_bound(terminals, key, {}, &Terminal::key);
  return found != terminals.end() && found->key == key ? &*found : nullptr;
}

std::optional<LogicLinkError> try_link(std::vector<Terminal>& terminals, const LogicLink& link) {
  using enum LogicLinkError::Kind;
  const Terminal* from = find_terminal(terminals, link.from);
  if (!from) return LogicLinkError{MissingFrom, link};
  Terminal* to = find_terminal(terminals, link.to);
  if (!to) return LogicLinkError{MissingTo, link};
  if (from->kind != to->kind) return LogicLinkError{TypeMismatch, link, from->kind, to->kind};
  if (from == to || !directions_permit_link(from->kind, from->direction, to->direction)) {
    return LogicLinkError{InvalidDirection, link};
  }
  if (std::exchange(to->is_driven, true)) return LogicLinkError{InputAlreadyDriven, link};
  return std::nullopt;
}

}  // namespace

Result<void, LogicLinkError> VehicleGrid::validate_logic_links() const {
  if (logic_links.empty()) return {};
  std::vector<Terminal> terminals = terminals_of(blocks);
  for (const LogicLink& link : logic_links) {
    if (const std::optional<LogicLinkError> error = try_link(terminals, link)) return std::unexpected(*error);
  }
  return {};
}

std::string describe(const LogicLinkError& error) {
  using enum LogicLinkError::Kind;
  const auto& [from, to] = error.link;
  switch (error.kind) {
    case MissingFrom: return fmt::format("MissingFrom({})", from);
    case MissingTo: return fmt::format("MissingTo({})", to);
    case TypeMismatch:
      return fmt::format("TypeMismatch {{ from: {}, to: {}, from_kind: {}, to_kind: {} }}", from, to,
                         schema::name_of(error.from_kind), schema::name_of(error.to_kind));
    case InvalidDirection: return fmt::format("InvalidDirection {{ from: {}, to: {} }}", from, to);
    case InputAlreadyDriven: return fmt::format("InputAlreadyDriven {{ input: {} }}", to);
  }
  std::unreachable();
}

}  // namespace engine::parts

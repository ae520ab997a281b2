/*
 * Checks a design's logic links against the ports of its blocks, and words the errors. All ports
 * go into one sorted table, in which each link looks up its two ends. The links are taken in list
 * order and share that table, because each accepted link marks the port it ends at as driven. The
 * first error ends the check.
 */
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
  // Reversing before a stable sort is what puts the last block's port first among equal keys, and
  // `find_terminal` returns that first one.
  std::ranges::reverse(terminals);
  std::ranges::stable_sort(terminals, {}, &Terminal::key);
  return terminals;
}

// A binary search, so the table must still be in key order. The pointer is good only while the
// table does not grow, which holds while links are checked.
Terminal* find_terminal(std::vector<Terminal>& terminals, const LogicPortKey& key) {
  const auto found = std::ranges::lower_bound(terminals, key, {}, &Terminal::key);
  return found != terminals.end() && found->key == key ? &*found : nullptr;
}

// The order of the checks decides which error a link with several faults reports. A port is marked
// as driven only once all the other checks have passed.
std::optional<LogicLinkError> try_link(std::vector<Terminal>& terminals, const LogicLink& link) {
  using enum LogicLinkError::Kind;
  const Terminal* from = find_terminal(terminals, link.from);
  if (!from) return LogicLinkError{MissingFrom, link};
  Terminal* to = find_terminal(terminals, link.to);
  if (!to) return LogicLinkError{MissingTo, link};
  if (from->kind != to->kind) return LogicLinkError{TypeMismatch, link, from->kind, to->kind};
  // Equal pointers mean that the link starts and ends at the same port, which is refused whatever
  // its direction.
  if (from == to || !directions_permit_link(from->kind, from->direction, to->direction)) {
    return LogicLinkError{InvalidDirection, link};
  }
  // `exchange` sets the mark and returns the old one, so the first link to a port passes and a
  // second one fails, even an exact duplicate. `from` is not marked, so one port may start several
  // links.
  if (std::exchange(to->is_driven, true)) return LogicLinkError{InputAlreadyDriven, link};
  return std::nullopt;
}

// The words carry their own article, to fit after "which carries" in `describe`.
std::string_view signal_words(LogicType kind) {
  switch (kind) {
    case LogicType::Number: return "a number";
    case LogicType::OnOff: return "an on/off signal";
    case LogicType::Electric: return "electric power";
    case LogicType::Composite: return "a composite signal";
    case LogicType::Video: return "video";
    case LogicType::Sound: return "sound";
  }
  // Reaching this is undefined behaviour, so a new `LogicType` needs its own case above.
  std::unreachable();
}

}  // namespace

Result<void, LogicLinkError> VehicleGrid::validate_logic_links() const {
  // Spares a design without links the cost of building the table.
  if (logic_links.empty()) return {};
  std::vector<Terminal> terminals = terminals_of(blocks);
  for (const LogicLink& link : logic_links) {
    if (const std::optional<LogicLinkError> error = try_link(terminals, link)) return std::unexpected(*error);
  }
  return {};
}

// Told to players, so in words rather than in the form of the records.
std::string describe(const LogicLinkError& error) {
  using enum LogicLinkError::Kind;
  // Binds the two members of `LogicLink` by position, so adding or reordering members there
  // affects this line.
  const auto& [from, to] = error.link;
  switch (error.kind) {
    case MissingFrom:
      return fmt::format("no block at {} has a port {} for it to start from", cell_text(from.block_coord), from.index);
    case MissingTo:
      return fmt::format("no block at {} has a port {} for it to end at", cell_text(to.block_coord), to.index);
    // The only case that reads `from_kind` and `to_kind`, which `try_link` fills in for a type
    // mismatch alone.
    case TypeMismatch:
      return fmt::format("it joins port {} at {}, which carries {}, to port {} at {}, which carries {}", from.index,
                         cell_text(from.block_coord), signal_words(error.from_kind), to.index,
                         cell_text(to.block_coord), signal_words(error.to_kind));
    case InvalidDirection:
      return fmt::format("it runs from port {} at {} to port {} at {}, against the way that their signals go",
                         from.index, cell_text(from.block_coord), to.index, cell_text(to.block_coord));
    case InputAlreadyDriven:
      return fmt::format("port {} at {} is already the end of another link", to.index, cell_text(to.block_coord));
  }
  std::unreachable();
}

}  // namespace engine::parts

/*
 * Holds typed ports, the links between them and the values they carry, and moves values along
 * links one step per call. Ports are sorted by key, and a port's position serves as its index
 * everywhere, with a parallel list of nodes for drivers, listeners and values. Links are turned
 * into driver and listener lists by join, which propagation then follows without searching for
 * keys.
 */
#include "systems/logic_network.hpp"

#include <algorithm>

namespace engine::systems {

using parts::LogicLink;
using parts::LogicPort;
using parts::LogicPortKey;

LogicNetwork::LogicNetwork(std::vector<LogicPort> ports) : ports_(std::move(ports)), nodes_(ports_.size()) {
  // Has to happen before any link is joined, because nodes refer to ports by position and find
  // searches by bisection.
  if (!std::ranges::is_sorted(ports_, {}, &LogicPort::key)) std::ranges::stable_sort(ports_, {}, &LogicPort::key);
}

LogicNetwork::LogicNetwork(std::vector<LogicPort> ports, std::vector<LogicLink> links, const Values& values)
    : LogicNetwork(std::move(ports)) {
  links_ = std::move(links);
  for (const LogicLink& link : links_) {
    const LogicSlot from = find(link.from);
    const LogicSlot to = find(link.to);
    // A link with an unknown end is not joined but stays in links_, so it is kept when the network
    // is written out.
    if (from && to) join(*from, *to);
  }
  for (const auto& [key, value] : values) set(key, value);
}

LogicNetwork::Values LogicNetwork::values() const {
  Values held;
  for (PortIndex port = 0; port < ports_.size(); ++port) {
    if (nodes_[port].value) held.emplace_back(ports_[port].key, *nodes_[port].value);
  }
  return held;
}

std::optional<SystemDiagnostic> LogicNetwork::connect(const LogicPortKey& from, const LogicPortKey& to) {
  const LogicLink link{from, to};
  const LogicSlot source = find(from);
  const LogicSlot target = find(to);
  // Missing ports and wrong directions are reported ahead of differing types. The test for missing
  // ports must come first, as the rest dereferences both slots.
  if (!source || !target ||
      !parts::directions_permit_link(ports_[*source].kind, ports_[*source].direction, ports_[*target].direction)) {
    return InvalidLogicDirection{link};
  }
  if (ports_[*source].kind != ports_[*target].kind) return LogicTypeMismatch{link};
  // A repeated link is no error, but it is not stored twice.
  if (join(*source, *target)) links_.push_back(link);
  return std::nullopt;
}

LogicSlot LogicNetwork::find(const LogicPortKey& key) const {
  const auto port = std::ranges::lower_bound(ports_, key, {}, &LogicPort::key);
  return port != ports_.end() && port->key == key ? LogicSlot(port - ports_.begin()) : std::nullopt;
}

LogicSlot LogicNetwork::find_power_input(const parts::Cell& block) const {
  // Starts at the block's lowest possible key and relies on a block's ports lying next to each
  // other in the sort order. The first electric port that is not an output wins.
  auto port = std::ranges::lower_bound(ports_, LogicPortKey{block, 0}, {}, &LogicPort::key);
  for (; port != ports_.end() && port->key.block_coord == block; ++port) {
    if (port->kind == parts::LogicType::Electric && port->direction != parts::LogicDirection::Output) {
      return port - ports_.begin();
    }
  }
  return std::nullopt;
}

LogicSlot LogicNetwork::driver(LogicSlot slot) const {
  // Drivers are kept in ascending order, so the last is the one with the highest port index,
  // whether or not it holds a value.
  return slot && !nodes_[*slot].drivers.empty() ? LogicSlot(nodes_[*slot].drivers.back()) : std::nullopt;
}

void LogicNetwork::set(const LogicPortKey& key, const LogicValue& value) {
  if (const LogicSlot slot = find(key)) nodes_[*slot].value = value;
}

std::span<const PortIndex> LogicNetwork::propagate_from(std::span<const PortIndex> changed) {
  targets_.clear();
  for (const PortIndex port : changed) {
    targets_.insert(targets_.end(), nodes_[port].listeners.begin(), nodes_[port].listeners.end());
  }
  // A port with several drivers must still be listed once, or the lists could double with every call.
  std::ranges::sort(targets_);
  targets_.erase(std::unique(targets_.begin(), targets_.end()), targets_.end());
  // The input has been fully read by now, so it may be the span that an earlier call returned,
  // which pull_into clears.
  return pull_into(targets_);
}

bool LogicNetwork::operator==(const LogicNetwork& other) const {
  return ports_ == other.ports_ && links_ == other.links_ && values() == other.values();
}

bool LogicNetwork::join(PortIndex from, PortIndex to) {
  std::vector<PortIndex>& drivers = nodes_[to].drivers;
  const auto place = std::ranges::lower_bound(drivers, from);
  if (place != drivers.end() && *place == from) return false;
  // Tested before the insertion, so that a port enters driven_ once, with its first driver.
  if (drivers.empty()) driven_.push_back(to);
  drivers.insert(place, from);
  nodes_[from].listeners.push_back(to);
  return true;
}

/// Reads every source before it writes any target, so that no value crosses two links.
std::span<const PortIndex> LogicNetwork::pull_into(std::span<const PortIndex> targets) {
  changed_.clear();
  arriving_.clear();
  for (const PortIndex target : targets) {
    const Node& node = nodes_[target];
    // Searches from the highest driver down and skips those without a value: with drivers 2, 5 and
    // 9 where 9 is empty, 5 supplies the value.
    const auto source = std::find_if(node.drivers.rbegin(), node.drivers.rend(),
                                     [&](PortIndex port) { return nodes_[port].value.has_value(); });
    // A target whose value would not change is left out, so the returned list runs empty once the
    // values settle.
    if (source == node.drivers.rend() || nodes_[*source].value == node.value) continue;
    changed_.push_back(target);
    arriving_.push_back(*nodes_[*source].value);
  }
  for (std::size_t index = 0; index < changed_.size(); ++index) nodes_[changed_[index]].value = arriving_[index];
  return changed_;
}

}  // namespace engine::systems

using engine::systems::LogicNetwork;

void binary::Codec<LogicNetwork>::read(Reader& reader, LogicNetwork& network) {
  // Ports and links are read into locals because the order in which call arguments are evaluated
  // is not fixed, while the stream has ports, links and values in that order.
  auto ports = reader.read<std::vector<engine::parts::LogicPort>>();
  auto links = reader.read<std::vector<engine::parts::LogicLink>>();
  network = LogicNetwork(std::move(ports), std::move(links), reader.read<LogicNetwork::Values>());
}

void binary::Codec<LogicNetwork>::write(Writer& writer, const LogicNetwork& network) {
  // The order must match the one in which read takes them.
  writer.write(network.ports(), network.links(), network.values());
}

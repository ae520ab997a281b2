#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "parts/ports.hpp"
#include "support/binary.hpp"
#include "systems/diagnostics.hpp"
#include "systems/logic_value.hpp"

namespace engine::systems {

/// A port's place in `LogicNetwork::ports`.
using PortIndex = std::uint32_t;

/// A port that was looked up once, to be used on every tick. Where there was none, it reads as no signal and takes no
/// value.
using LogicSlot = std::optional<PortIndex>;

/// A vehicle's logic ports, the links between them, and the value that each port was last given.
class LogicNetwork {
 public:
  using Values = std::vector<std::pair<parts::LogicPortKey, LogicValue>>;

  LogicNetwork() = default;
  explicit LogicNetwork(std::vector<parts::LogicPort> ports);

  /// A network as it was stored. Its links are not judged again; a value without a port is dropped.
  LogicNetwork(std::vector<parts::LogicPort> ports, std::vector<parts::LogicLink> links, const Values& values);

  /// Sorted by key.
  const std::vector<parts::LogicPort>& ports() const { return ports_; }
  const std::vector<parts::LogicLink>& links() const { return links_; }

  /// The ports that have been given a value, sorted by key.
  Values values() const;

  /// Adds the link unless it is there already, or says why it cannot be.
  std::optional<SystemDiagnostic> connect(const parts::LogicPortKey& from, const parts::LogicPortKey& to);

  LogicSlot find(const parts::LogicPortKey& key) const;

  /// The block's first electric port that is not an output.
  LogicSlot find_power_input(const parts::Cell& block) const;

  /// Of the ports linked into this one, the one with the greatest key.
  LogicSlot driver(LogicSlot slot) const;

  /// Null unless the port holds a value of this type.
  template <class Value>
  const Value* get_if(LogicSlot slot) const {
    return slot && nodes_[*slot].value ? std::get_if<Value>(&*nodes_[*slot].value) : nullptr;
  }

  // No signal reads as zero, or off.
  float number(LogicSlot slot) const { return read<Number>(slot); }
  bool flag(LogicSlot slot) const { return read<OnOff>(slot); }
  EffortFlow electric(LogicSlot slot) const { return read<Electric>(slot); }

  // How a device writes to a port of its own. An input or a port of another type takes nothing, and a number that is
  // not finite counts as 0.
  void publish(LogicSlot slot, Number signal) {
    write(slot, parts::LogicType::Number, Number{finite_or_zero(signal.value)});
  }
  void publish(LogicSlot slot, OnOff signal) { write(slot, parts::LogicType::OnOff, signal); }
  void publish(LogicSlot slot, Electric signal) {
    write(slot, parts::LogicType::Electric, Electric{signal.value.made_finite()});
  }

  /// Gives an existing port any value, whatever its type and direction.
  void set(const parts::LogicPortKey& key, const LogicValue& value);

  /// Moves every value across one link. Returns the ports that this changed, valid until the next propagation.
  std::span<const PortIndex> propagate() { return pull_into(driven_); }

  /// The same, when these are the only ports that changed in or since the last propagation.
  std::span<const PortIndex> propagate_from(std::span<const PortIndex> changed);

  bool operator==(const LogicNetwork& other) const;

 private:
  struct Node {
    std::optional<LogicValue> value;
    std::vector<PortIndex> drivers;  ///< ascending
    std::vector<PortIndex> listeners;
  };

  template <class Value>
  decltype(Value::value) read(LogicSlot slot) const {
    const Value* signal = get_if<Value>(slot);
    return signal ? signal->value : Value{}.value;
  }

  template <class Value>
  void write(LogicSlot slot, parts::LogicType kind, Value signal) {
    if (slot && ports_[*slot].kind == kind && ports_[*slot].direction != parts::LogicDirection::Input) {
      nodes_[*slot].value = signal;
    }
  }

  /// False if the two were joined already.
  bool join(PortIndex from, PortIndex to);
  std::span<const PortIndex> pull_into(std::span<const PortIndex> targets);

  std::vector<parts::LogicPort> ports_;
  std::vector<parts::LogicLink> links_;
  std::vector<Node> nodes_;  ///< one for each port
  std::vector<PortIndex> driven_;

  // Kept only for their storage.
  std::vector<PortIndex> targets_;
  std::vector<PortIndex> changed_;
  std::vector<LogicValue> arriving_;
};

}  // namespace engine::systems

template <>
struct support::binary::Codec<engine::systems::LogicNetwork> {
  static void read(Reader& reader, engine::systems::LogicNetwork& network);
  static void write(Writer& writer, const engine::systems::LogicNetwork& network);
};

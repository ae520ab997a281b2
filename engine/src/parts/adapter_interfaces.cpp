/*
 * Checks that a part definition has the ports and parameters that its adapter needs.
 * validate_adapter_interface picks a chain of demands by adapter; each link looks something up in
 * the part and hands its verdict to that(), which keeps the first failure. A failure does not cut
 * the chain short, so later links still run and have to cope with missing ports and values. The
 * finished chain converts to a Result, which is a success when every demand was met.
 */
#include <algorithm>
#include <initializer_list>

#include "parts/validation.hpp"

namespace engine::parts {
namespace {

/// A logic port's kind and direction.
struct Signal {
  std::string_view kind;
  std::string_view direction;
};

// Kind and direction are compared as exact text with those of the port, so the spelling here has
// to match the part definitions.
constexpr Signal number_in{"number", "input"};
constexpr Signal number_out{"number", "output"};
constexpr Signal on_off_in{"on_off", "input"};
constexpr Signal on_off_out{"on_off", "output"};
constexpr Signal electric_in{"electric", "input"};
constexpr Signal electric_out{"electric", "output"};

/// A transport port's name and direction.
struct Opening {
  std::string_view name;
  std::string_view direction;
};

// Transport ports are looked up by name, whereas signals() looks up logic ports by index.
constexpr Opening driven_shaft{"mechanical input", "input"};
constexpr Opening driving_shaft{"mechanical output", "output"};

/// A chain of demands on one part, which keeps the message of the first that is not met.
class Demands {
 public:
  explicit Demands(const PartDefinition& part) : part_(part) {}

  // Left implicit so that a chain can stand in a return statement; the outcome is copied out
  // before the local Demands ends.
  operator Result<>() const { return outcome_; }

  /// Logic ports 0, 1 and so on carry these signals.
  Demands& signals(std::initializer_list<Signal> wanted, std::string_view interface) {
    // The wanted signals are numbered from 0 by their place in the list: {number_in, electric_in}
    // asks for a number input at index 0 and an electric input at index 1. The order in which the
    // part lists its ports does not matter, and extra ports are ignored.
    for (std::uint8_t index = 0; const Signal& signal : wanted) {
      const auto port = std::ranges::find(part_.logic_ports, index++, &PartLogicPortDefinition::index);
      // The end test has to come first, because the iterator may be dereferenced only when a port
      // was found.
      that(port != part_.logic_ports.end() && carries(*port, signal), "has an invalid ", interface);
    }
    return *this;
  }

  Demands& shaft(Opening opening, std::string_view interface) {
    const PartTransportPortDefinition* port = find(opening);
    // The port may accept other things too, as long as mechanical power is among them.
    return that(port && std::ranges::count(port->accepted, "mechanical_power") > 0, "has an invalid ", interface);
  }

  Demands& power_input(std::string_view consumer) {
    // Found by name, so this port may have any index.
    const auto port = std::ranges::find(part_.logic_ports, "power", &PartLogicPortDefinition::name);
    // The consumer takes the complaint's place in the message, which then reads "<id> pump has no
    // electric input".
    return that(port != part_.logic_ports.end() && carries(*port, electric_in), consumer, " has no electric input");
  }

  /// Two ports that can open onto different networks.
  Demands& bridge(Opening first, Opening second) {
    that(find(first), "missing bridge port ", first.name).that(find(second), "missing bridge port ", second.name);
    // After a failure either port may be absent, so !outcome_ skips both dereferences. The demand
    // then counts as met, which changes nothing, as the first message is already kept.
    return that(!outcome_ || find(first)->face != find(second)->face, "bridge ports occupy the same face");
  }

  // A missing parameter reads as 0 and fails here with the same message as a zero or negative one.
  Demands& positive(std::string_view name) { return that(value(name) > 0.0f, "has invalid ", name); }

  Demands& share(std::string_view name, std::string_view meaning) {
    // Accepts values above 0 up to and including 1, so 1.0 passes while 0 and 1.2 fail.
    return that(value(name) > 0.0f && value(name) <= 1.0f, "has invalid ", meaning);
  }

  Demands& contact_patch() { return positive("contact_radius_m").positive("contact_width_m"); }

  Demands& lamp() { return signals({number_in, electric_in}, "electrical load interface").positive("rated_power_w"); }

  Demands& beacon_timing() {
    return that(value("flash_frequency_hz") > 0.0f, "has invalid beacon timing").share("duty_cycle", "beacon timing");
  }

  Demands& pid_parameters() {
    // Presence needs a check of its own, since value() turns a missing parameter into 0. Without
    // it, a part with no limits at all would pass the comparison below as 0 <= 0. The gains
    // themselves may have any value.
    for (const std::string_view name : {"proportional_gain", "integral_gain_per_s", "derivative_gain_s",
                                        "integral_minimum", "integral_maximum", "output_minimum", "output_maximum"}) {
      that(part_.parameter(name).has_value(), "missing PID parameter ", name);
    }
    return that(
        value("integral_minimum") <= value("integral_maximum") && value("output_minimum") <= value("output_maximum"),
        "has invalid PID limits");
  }

 private:
  static bool carries(const PartLogicPortDefinition& port, Signal signal) {
    return port.kind == signal.kind && port.direction == signal.direction;
  }

  const PartTransportPortDefinition* find(Opening opening) const {
    const auto port = std::ranges::find(part_.transport_ports, opening.name, &PartTransportPortDefinition::name);
    // A port with the right name but another direction counts as missing, and only the first port
    // of that name is considered. The pointer leads into the part's own list.
    return port != part_.transport_ports.end() && port->direction == opening.direction ? &*port : nullptr;
  }

  float value(std::string_view name) const { return part_.parameter(name).value_or(0.0f); }

  Demands& that(bool holds, std::string_view complaint, std::string_view subject = "") {
    // Once a failure is stored, later complaints are dropped, so the order of a chain decides
    // which message is seen.
    if (outcome_ && !holds) outcome_ = failure("{} {}{}", part_.id, complaint, subject);
    return *this;
  }

  // Only a reference is kept, so the part must outlive the chain.
  const PartDefinition& part_;
  Result<> outcome_;
};

}  // namespace

Result<> validate_adapter_interface(const PartDefinition& part) {
  using enum Adapter;
  Demands demand(part);
  switch (part.adapter) {
    case Gps: return demand.signals({number_out, number_out, number_out}, "GPS interface");
    case Light: return demand.lamp();
    case Beacon: return demand.lamp().beacon_timing();
    // A track must have a shaft to drive it, which is not asked of the wheels below.
    case Track: return demand.shaft(driven_shaft, "track drive interface").contact_patch();
    case Wheel:
    case WheelLarge: return demand.contact_patch();
    case Clutch:
    case Gearbox: return demand.bridge({"shaft input", "input"}, {"shaft output", "output"});
    case FluidPump: return demand.bridge({"fluid in", "input"}, {"fluid out", "output"}).power_input("pump");
    // Directions must match exactly, so a port marked "input" does not do for a bidirectional one.
    case FluidValve: return demand.bridge({"fluid a", "bidirectional"}, {"fluid b", "bidirectional"});
    case TorqueSensor:
      return demand.bridge({"shaft a", "bidirectional"}, {"shaft b", "bidirectional"})
          .signals({number_out, number_out}, "shaft sensor output");
    case Compass:
    case Altimeter:
    case SpeedSensor:
    case PressureSensor:
    case TemperatureSensor: return demand.signals({number_out}, "sensor output");
    case Battery: return demand.share("charge_efficiency", "charge efficiency");
    case Generator:
      return demand.shaft(driven_shaft, "generator interface")
          .signals({electric_out}, "generator interface")
          .share("efficiency", "conversion efficiency")
          .positive("voltage_v")
          .positive("maximum_current_a");
    case ElectricMotor:
      // The signal order fixes the port indices: 0 number in, 1 on/off in, 2 number out, 3
      // electric in.
      return demand.shaft(driving_shaft, "electric motor interface")
          .signals({number_in, on_off_in, number_out, electric_in}, "electric motor interface")
          .share("efficiency", "conversion efficiency")
          .positive("maximum_input_power_w")
          .positive("maximum_torque_nm")
          .positive("maximum_speed_rad_s");
    case PoweredHinge:
    case PoweredSlider: return demand.power_input("powered joint");
    case PushButton:
    case ToggleSwitch: return demand.signals({on_off_out}, "Boolean control output");
    case ThrottleLever:
    case SteeringLever: return demand.signals({number_out}, "numeric control output");
    case NumericLogic: return demand.signals({number_in, number_in, number_out}, "numeric logic interface");
    case BooleanLogic: return demand.signals({on_off_in, on_off_in, on_off_out}, "Boolean logic interface");
    case PidController: return demand.signals({number_in, number_in, number_out}, "PID interface").pid_parameters();
    case ElectricalRelay: return demand.signals({on_off_in, electric_in, electric_out}, "relay interface");
    // Adapters without a case, Other among them, have no demands and pass.
    default: return {};
  }
}

}  // namespace engine::parts

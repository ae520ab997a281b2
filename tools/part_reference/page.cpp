/*
 * Puts together one Markdown text that lists the built-in parts. page() takes the kinds from the
 * catalog, sorts them by id and joins the fixed introduction, the table of rotations, a summary
 * table and one entry for each part. The helpers that entry() joins return either a finished piece
 * of Markdown with a blank line at its end or an empty text, so it can string them together
 * without checks. Of these only logic_ports() can fail: a functional part with a port that
 * port_meanings does not explain stops the whole page, and the error passes up through entry() and
 * page().
 */
#include "part_reference/page.hpp"

#include <algorithm>
#include <array>
#include <iterator>

#include <fmt/format.h>

#include "parts/catalog.hpp"
#include "parts/orientation.hpp"
#include "parts/placed_block.hpp"
#include "parts/ports.hpp"
#include "support/decimal.hpp"
#include "support/functional.hpp"
#include "support/text.hpp"
#include "systems/components.hpp"
#include "vehicle/reservoir_definition.hpp"

namespace part_reference {
namespace {

using engine::parts::Adapter;
using engine::parts::Cell;
using engine::parts::PartDefinition;

// A raw literal that is joined on as it stands and never used as a format string, so braces in it
// would need no doubling. It ends in one line break and rotation_introduction opens with another,
// which gives the blank line before the next heading.
constexpr std::string_view introduction = R"(# Built-in parts

Every part that the server has built in, from the same packages that it loads. The page is written by
`build/release/bin/part-reference > docs/parts.md`, and a test fails when it falls behind the packages. How parts
join up is told in [designing.md](designing.md); mods are told in [modding.md](modding.md).

## Reading the entries

- **Id.** A design names a part by its id: `core:` and the part's name in lower case, with underscores between the
  words (`core:fuel_tank`, `core:wheel_large`). Names are never spelt with hyphens or capitals.
- **Size.** In cells of 0.5 m, along the part's own x, y and z. At rotation 0 a part grows from its `coord` towards
  +x, +y and +z: a block of size (sx, sy, sz) at `coord` covers coord + (i, j, k) for 0 <= i < sx, 0 <= j < sy and
  0 <= k < sz. Another rotation turns those offsets by its row of the table below; `coord` stays the cell of the
  part's own (0, 0, 0).
- **Status.** Both statuses are loaded and simulated alike. `foundation` tells a client that the part's behaviour is
  not finished: such a part has its box, mass, price and ports, and most do nothing more.
- **Fixed parameters** end in their unit, as keys of the protocol do: `_w` watts, `_j` joules, `_v` volts, `_a`
  amperes, `_nm` newton metres, `_n` newtons, `_m2` square metres, `_rad_s` radians per second, `_hz` hertz, `_s`
  seconds. **Settings** are what a design may set for each block, under `part_configurations`, from their lowest to
  their highest value; a block that sets nothing has the default.
- **Transport ports** carry a substance through pipes, or mechanical power through power pipes. The face is that of
  the part's own box, and the location lies on it, from -1 to 1 across the box. A port *opens onto* one cell, given
  here as an offset from `coord` at rotation 0: the cell just outside the middle of its face. A pipe joins the port
  only if it covers that very cell; its location on the face plays no part, and a pipe beside any other cell of the
  face, or a tank pressed against it, joins nothing. At another rotation, turn the offset by the table below.
- **Logic ports** are joined by `logic_links`, from an output to an input of the same kind, each named by its block's
  `coord` and the port's index. An `electric` link may also start or end at a bidirectional port. An input takes at
  most one link; an output may feed many. A link does not depend on the port's face or location.
)";

// The header has nine columns: four for a rotation, an empty one, and four for its mirrored
// partner; rotations() must fill the same nine. Nothing may follow the row of dashes but its line
// break, because a blank line there would end the table before its first row. The numbers 23, 24
// and 47 are written out here, while rotations() halves orientation_count, so a change to that
// count must be carried into this text as well.
constexpr std::string_view rotation_introduction = R"(
## Rotations

A block's `rotation` turns the part about its `coord`. Rotations 0 to 23 only turn it; rotation 24 + i turns it as
rotation i does and then mirrors it in the grid's x. The columns say where the part's own +x, +y and +z point in the
design's grid, whose +z is the vehicle's forward and +y up. Use 0 to 47: a design that is to be spawned or kept
as a blueprint may hold no other.

| rotation | +x goes to | +y goes to | +z goes to | | rotation | +x goes to | +y goes to | +z goes to |
|---|---|---|---|---|---|---|---|---|
)";

/// What the value on a logic port of a working part means.
struct PortMeaning {
  // Forms the key together with index. Parts that share an adapter share these rows, so a port
  // cannot mean one thing in one of them and another in the next.
  Adapter adapter;
  // Compared with the port's own index, not with its place in the part's list of ports.
  std::uint8_t index;
  // Goes unescaped into a cell of a Markdown table, so a vertical bar in it would split the cell.
  std::string_view meaning;
};

// The texts that several adapters need are named once, so that a seat and a lever describe the
// same signal in the same words.
constexpr std::string_view driver_throttle = "the driver's throttle, from -1 to 1";
constexpr std::string_view driver_steering = "the driver's steering, from -1 (left) to 1 (right)";
constexpr std::string_view driver_starter = "on while the driver holds the starter";
constexpr std::string_view electric_supply = "its electric supply: link it from a battery, a generator or a relay";
constexpr std::string_view deflection_control = "from -1 to 1; beyond counts as the nearer end";

// The lookup takes the first row that matches, so a second row for the same adapter and index
// would never be shown; otherwise the order is free. A functional part with a new adapter needs a
// row here for each of its logic ports before the page can be built again.
constexpr PortMeaning port_meanings[] = {
    {Adapter::Seat, 0, driver_throttle},
    {Adapter::Seat, 1, driver_steering},
    {Adapter::Seat, 2, driver_starter},
    {Adapter::PilotSeat, 0, driver_throttle},
    {Adapter::PilotSeat, 1, driver_steering},
    {Adapter::PilotSeat, 2, driver_starter},
    {Adapter::ThrottleLever, 0, driver_throttle},
    {Adapter::SteeringLever, 0, driver_steering},
    {Adapter::PushButton, 0, driver_starter},
    {Adapter::ToggleSwitch, 0, "on while the driver holds the brake"},
    {Adapter::Engine, 0, "the fuel opening, from 0 to 1; below 0 counts as 0"},
    {Adapter::Engine, 1, "on cranks the engine; once running it keeps running without"},
    {Adapter::Engine, 2, "its speed in revolutions per second"},
    {Adapter::ElectricMotor, 0, "from -1 (full reverse) to 1 (full ahead)"},
    {Adapter::ElectricMotor, 1, "the motor turns only while this is on"},
    {Adapter::ElectricMotor, 2, "its shaft's speed in revolutions per second"},
    {Adapter::ElectricMotor, 3, electric_supply},
    {Adapter::Battery, 0, "supplies the loads linked from it, and charges from a supply linked to it"},
    {Adapter::Generator, 0, "the supply that its shaft makes"},
    {Adapter::ElectricalRelay, 0, "the relay passes the supply only while this is on"},
    {Adapter::ElectricalRelay, 1, "the supply that it switches"},
    {Adapter::ElectricalRelay, 2, "the supply passed on"},
    {Adapter::Light, 0, "its brightness, from 0 to 1; below 0 counts as 0, above 1 as 1"},
    {Adapter::Light, 1, electric_supply},
    {Adapter::Beacon, 0, "its brightness while it flashes, from 0 to 1"},
    {Adapter::Beacon, 1, electric_supply},
    {Adapter::FluidPump, 0, "its share of full flow and pressure, from 0 to 1"},
    {Adapter::FluidPump, 1, electric_supply},
    {Adapter::FluidValve, 0, "how far it is open, from 0 to 1"},
    {Adapter::Clutch, 0, "how hard it grips, from 0 (free) to 1 (locked)"},
    {Adapter::TorqueSensor, 0, "the shaft's speed in revolutions per second"},
    {Adapter::TorqueSensor, 1, "the torque that the shaft carries, in newton metres"},
    {Adapter::ControlSurface, 0, deflection_control},
    {Adapter::Rudder, 0, deflection_control},
    {Adapter::FluidJet, 0, "turns the jet by up to 25 degrees either way, from -1 to 1"},
    {Adapter::Rotor, 0, deflection_control},
    {Adapter::TailRotor, 0, deflection_control},
    {Adapter::PoweredHinge, 0, "from -1 (the lowest angle) to 1 (the highest)"},
    {Adapter::PoweredHinge, 1, "its angle in radians"},
    {Adapter::PoweredHinge, 2, "the motor holds and drives the hinge only while this is on"},
    {Adapter::PoweredHinge, 3, electric_supply},
    {Adapter::PoweredSlider, 0, "from -1 (the lowest offset) to 1 (the highest)"},
    {Adapter::PoweredSlider, 1, "its offset in metres"},
    {Adapter::PoweredSlider, 2, "the motor holds and drives the slider only while this is on"},
    {Adapter::PoweredSlider, 3, electric_supply},
    {Adapter::NumericLogic, 0, "a number"},
    {Adapter::NumericLogic, 1, "a number"},
    {Adapter::NumericLogic, 2, "the sum a + b"},
    {Adapter::BooleanLogic, 0, "a flag"},
    {Adapter::BooleanLogic, 1, "a flag"},
    {Adapter::BooleanLogic, 2, "on while both a and b are on"},
    {Adapter::PidController, 0, "the value wanted"},
    {Adapter::PidController, 1, "the value measured"},
    {Adapter::PidController, 2,
     "proportional_gain x error + integral_gain_per_s x its integral + derivative_gain_s x its rate, within "
     "output_minimum and output_maximum; the error is the setpoint less the process value"},
    {Adapter::Gps, 0, "metres east of the origin of the local frame"},
    {Adapter::Gps, 1, "metres above the origin of the local frame"},
    {Adapter::Gps, 2, "metres north of the origin of the local frame"},
    {Adapter::Altimeter, 0, "metres above the origin of the local frame"},
    {Adapter::Compass, 0, "where the part's own +z points, in radians from 0 (north) towards east, below 2 pi"},
    {Adapter::SpeedSensor, 0, "the part's speed in metres per second"},
    {Adapter::PressureSensor, 0, "the air pressure around it, in pascals"},
    {Adapter::TemperatureSensor, 0, "the air temperature around it, in degrees Celsius"},
};

// The masses, parameters, settings, capacities and port locations all pass through here, so that
// they are spelt alike on the page.
std::string number(float value) { return decimal::plain(value); }

std::string cell_text(const Cell& cell) { return fmt::format("({}, {}, {})", cell.x, cell.y, cell.z); }

/// Where one of the part's own axes points, as "+x" or "-z".
std::string axis_name(const Cell& direction) {
  // Takes the first component that is not zero, which is the whole answer only while the direction
  // lies along one axis, as a turned unit axis does. For (0, 0, -1) the loop passes x and y and
  // gives "-z".
  for (std::size_t axis = 0; axis < 3; ++axis) {
    if (direction[axis] != 0) return fmt::format("{}{}", direction[axis] > 0 ? '+' : '-', "xyz"[axis]);
  }
  // Reached only by a direction of all zeros.
  return "?";
}

// The index is both looked up and printed, and must be below orientation_count. The row carries no
// line break, because rotations() sets two of them on one line.
std::string rotation_row(std::size_t index) {
  const engine::parts::Orientation& orientation = engine::parts::orientations()[index];
  std::string row = fmt::format("| {} |", index);
  // Turning each unit axis shows where it ends up. The order x, y, z must stay that of the
  // header's columns.
  for (const Cell& axis : {Cell(1, 0, 0), Cell(0, 1, 0), Cell(0, 0, 1)}) {
    row += fmt::format(" {} |", axis_name(orientation * axis));
  }
  return row;
}

// Sets each rotation beside the one half the count further on, which is its mirrored partner by
// the numbering told above the table. With 48 orientations the first line pairs 0 with 24 and the
// last 23 with 47.
std::string rotations() {
  std::string text(rotation_introduction);
  constexpr std::size_t half = engine::parts::orientation_count / 2;
  for (std::size_t index = 0; index < half; ++index) {
    // Each half begins and ends with a bar, so the space between them makes the empty fifth
    // column.
    text += fmt::format("{} {}\n", rotation_row(index), rotation_row(index + half));
  }
  return text;
}

// The part's own box, before any rotation; the summary and the entry both use this, so they agree.
std::string size_text(const PartDefinition& part) {
  return fmt::format("{} x {} x {}", part.size_cells.x, part.size_cells.y, part.size_cells.z);
}

/// The anchor of the part's heading on the page.
std::string anchor_of(const PartDefinition& part) {
  // Must give what a Markdown renderer makes of the heading in entry(), which is the bare id: the
  // colon is dropped and underscores stay, so "core:fuel_tank" becomes "corefuel_tank". If the
  // heading changes, the links of the summary break unless this follows.
  std::string anchor = part.id;
  std::erase(anchor, ':');
  return anchor;
}

// Keeps the order in which the caller lists the parts; the pointers must not be null.
std::string summary(const std::vector<const PartDefinition*>& parts) {
  // The leading line break makes a blank line after the table of rotations, whose last row ends in
  // only one.
  std::string text =
      "\n## All parts\n\n| id | name | size in cells | mass | price | status |\n|---|---|---|---|---|---|\n";
  for (const PartDefinition* part : parts) {
    text += fmt::format("| [`{}`](#{}) | {} | {} | {} kg | {} credits | {} |\n", part->id, anchor_of(*part), part->name,
                        size_text(*part), number(part->mass_kg), part->cost_credits, schema::name_of(part->status));
  }
  return text;
}

std::string parameters(const PartDefinition& part) {
  const auto& fixed = part.simulation.parameters;
  // Without this a part that has none would show the opening words with nothing after them.
  if (fixed.empty()) return "";
  std::vector<std::string> each;
  // The value stands without a unit, because the name's ending already tells it.
  for (const auto& [name, value] : fixed) each.push_back(fmt::format("`{}` {}", name, number(value)));
  return fmt::format("Fixed parameters: {}.\n\n", fmt::join(each, ", "));
}

std::string settings(const PartDefinition& part) {
  const auto& settable = part.simulation.configuration;
  if (settable.empty()) return "";
  std::string text = "| setting | default | lowest | highest | unit | step |\n|---|---|---|---|---|---|\n";
  for (const auto& [name, setting] : settable) {
    text += fmt::format("| `{}` | {} | {} | {} | {} | {} |\n", name, number(setting.default_value),
                        number(setting.minimum), number(setting.maximum), setting.unit, number(setting.step));
  }
  // The blank line closes the table; without it the paragraph that follows would be read as one
  // more row.
  return text + "\n";
}

/// What a tank, a battery or a hold of the part takes, from the state in which a new block starts.
std::string carries(const PartDefinition& part) {
  using namespace engine::systems;
  // May hold nothing, which is why each test below looks at state before it dereferences it. The
  // pointers from get_if point into this local, so the text has to be made before the function
  // returns.
  const std::optional<ComponentRuntime> state = initial_component(part);
  const auto substance = [](engine::matter::Substance held) { return text::snake_case(schema::name_of(held)); };
  // Knows two states only, so it suits stores that start either full or with nothing: 2 of 2 gives
  // "full", 0 of 2 gives "empty".
  const auto fill = [](float stored, float capacity) { return stored >= capacity ? "full" : "empty"; };
  if (const Tank* tank = state ? std::get_if<Tank>(&*state) : nullptr) {
    return fmt::format("Holds {} m³ of {}, {} when the vehicle is spawned.\n\n", number(tank->capacity_m3),
                       substance(tank->substance), fill(tank->stored_m3, tank->capacity_m3));
  }
  // A radiator's text names coolant outright, where a tank's names the substance held in its
  // state.
  if (const Radiator* radiator = state ? std::get_if<Radiator>(&*state) : nullptr) {
    return fmt::format("Holds {} m³ of coolant, {} when the vehicle is spawned.\n\n", number(radiator->capacity_m3),
                       fill(radiator->stored_m3, radiator->capacity_m3));
  }
  if (const Battery* battery = state ? std::get_if<Battery>(&*state) : nullptr) {
    return fmt::format("Stores {} J at {} V, and gives at most {} A; {} when the vehicle is spawned.\n\n",
                       number(battery->capacity_j), number(battery->voltage_v), number(battery->maximum_current_a),
                       battery->stored_j >= battery->capacity_j ? "charged" : "empty");
  }
  // Reached when the starting state is none of the three above; from here the adapter alone
  // decides the text, and any other adapter adds no paragraph.
  switch (part.adapter) {
    case Adapter::ReservoirVolume:
      // The figure comes from the constant of the vehicle code, so the page follows when that
      // changes.
      return fmt::format(
          "Each cell holds {} m³ of cargo or fluid. Volumes that share faces make one reservoir, which must rest on "
          "parts that are neither volumes nor joints. A reservoir takes unit loads while it has no open top (a "
          "cell with nothing above it), loose bulk through a bulk hopper or an open top, and pumped liquid through "
          "a reservoir port.\n\n",
          number(engine::vehicle::reservoir_cell_capacity_m3));
    case Adapter::BulkHopper:
      return "Lets loose bulk cargo into the reservoir cell just below it, however it is turned.\n\n";
    case Adapter::ReservoirPort:
      return "Joins the reservoir cell just beyond its own -x face to the pipe at its +x face, so that the reservoir "
             "takes pumped liquid.\n\n";
    default: return "";
  }
}

// Takes the kind beside the definition because a placed block is built from a kind; the two must
// belong to the same part.
std::string transport_ports(const PartDefinition& part, engine::parts::BlockKind kind) {
  if (part.transport_ports.empty()) return "";
  // Placed at the origin with rotation 0, so the cell that cell_beyond() gives is at once the
  // offset from `coord` that the introduction promises. For a part of one cell, a port on its +x
  // face opens onto (1, 0, 0).
  const engine::parts::PlacedBlock unturned{Cell(0), kind, 0};
  std::string text =
      "| transport port | carries | face | location | direction | opens onto |\n|---|---|---|---|---|---|\n";
  for (const auto& port : part.transport_ports) {
    // A face name that stands for no face gives an empty value; the port is still listed, with
    // "nothing" in the last column.
    const std::optional<engine::parts::Face> face = engine::parts::part_face(port.face);
    // The location is a share of the box from -1 to 1 rather than a cell, so it is written with
    // number() and not with cell_text().
    text += fmt::format(
        "| {} | {} | `{}` | {} | {} | {} |\n", port.name, fmt::join(port.accepted, ", "), port.face,
        fmt::format("({}, {}, {})", number(port.location.x), number(port.location.y), number(port.location.z)),
        port.direction, face ? cell_text(unturned.cell_beyond(normal(*face))) : "nothing");
  }
  return text + "\n";
}

Result<std::string> logic_ports(const PartDefinition& part) {
  if (part.logic_ports.empty()) return "";
  std::string text = "| index | logic port | kind | direction | value |\n|---|---|---|---|---|\n";
  for (const auto& port : part.logic_ports) {
    // Both adapter and index must match, as the indices start again at 0 for each adapter.
    const auto meant = std::ranges::find_if(port_meanings, [&](const PortMeaning& meaning) {
      return meaning.adapter == part.adapter && meaning.index == port.index;
    });
    const bool explained = meant != std::end(port_meanings);
    // Parts of any other status may have ports without a meaning, which show as "none yet". For a
    // functional part the page fails instead, and the message names the part and the port, so that
    // the missing row is easy to add.
    if (!explained && part.status == engine::parts::PartStatus::Functional) {
      return failure("{} has no meaning for its logic port {} ({})", part.id, port.index, port.name);
    }
    // The iterator may be the table's end here, so it is dereferenced only when explained is true.
    text += fmt::format("| {} | {} | `{}` | {} | {} |\n", port.index, port.name, port.kind, port.direction,
                        explained ? meant->meaning : "none yet");
  }
  return text + "\n";
}

Result<std::string> entry(const PartDefinition& part, engine::parts::BlockKind kind) {
  // The heading is the bare id because anchor_of() builds its links from that.
  std::string text =
      fmt::format("### {}\n\n**{}** ({}). {}.\n\n", part.id, part.name, part.short_name, part.description);
  text += fmt::format("{} cells, {} kg, {} credits, {}; behaviour `{}`{}.\n\n", size_text(part), number(part.mass_kg),
                      part.cost_credits, schema::name_of(part.status), part.simulation.adapter,
                      part.seals_hull ? "; seals the hull" : "");
  // An empty piece leaves no gap, since each piece brings its own blank line. The tables come
  // after the paragraphs, with the logic ports last.
  text += parameters(part) + settings(part) + carries(part) + transport_ports(part, kind);
  return text + QM_TRY(logic_ports(part));
}

}  // namespace

Result<std::string> page() {
  // The definition is kept beside its kind because the summary needs only the first, while the
  // table of transport ports needs both.
  std::vector<std::pair<const PartDefinition*, engine::parts::BlockKind>> parts;
  // The pointers are used long after the loop's copy of the kind is gone, so definition() has to
  // refer to something that outlives that copy.
  for (const engine::parts::BlockKind kind : engine::parts::catalog().kinds())
    parts.emplace_back(&kind.definition(), kind);
  // Sorting by id makes the page independent of the catalog's order, so the same parts give the
  // same text. The projection compares views and copies no strings.
  std::ranges::sort(parts, {}, [](const auto& part) { return std::string_view(part.first->id); });

  std::vector<const PartDefinition*> definitions;
  for (const auto& part : parts) definitions.push_back(part.first);
  std::string text = std::string(introduction) + rotations() + summary(definitions) + "\n## Each part\n\n";
  // The first entry that fails ends the function with its error, and no partial page is returned.
  for (const auto& [part, kind] : parts) text += QM_TRY(entry(*part, kind));
  // The text ends in a blank line, even with no parts at all, because the last heading brings one
  // too. Dropping one line break leaves the page ending in a single one.
  text.pop_back();
  return text;
}

}  // namespace part_reference

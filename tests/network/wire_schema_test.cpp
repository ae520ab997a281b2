/*
 * Holds the published JSON schema of the wire protocol to the copy in the docs, to what the code
 * writes and to what the command decoder accepts. Helper functions build sample records,
 * json::write turns them into bodies, and two validators judge those: the project's own, reached
 * through protocol(), and standard_objections, which takes a whole batch and answers with one
 * string for each case, empty when it has no objection. Hand-written guesses at commands also pass
 * through decode_command, so that the schema and the reader cannot drift apart unnoticed.
 */
#include "network/wire_schema.hpp"

#include <gmock/gmock.h>

#include "admission/handshake.hpp"
#include "designs/designs.hpp"
#include "kit/folders.hpp"
#include "network/commands.hpp"
#include "network/events.hpp"
#include "network/snapshot.hpp"
#include "schema_validator.hpp"
#include "standard_validator.hpp"
#include "support/json.hpp"

namespace engine::network {
namespace {

using testing::IsEmpty;

// The validator is built from the schema on the first call and kept as a function-local static, so
// the many errors() calls in these tests share one.
const SchemaValidator& protocol() {
  static const SchemaValidator validator(wire_schema());
  return validator;
}

/// A value of every alternative, each as it is first made.
template <class Variant>
std::vector<Variant> every_alternative() {
  // The lambda receives the indices 0 to N-1 as a pack and expands it into one variant for each
  // index, so three alternatives give variants holding index 0, 1 and 2. Nothing is passed beyond
  // the index, so an alternative must be constructible without arguments. A new alternative joins
  // the tests with no edit here.
  return [&]<std::size_t... Index>(std::index_sequence<Index...>) {
    return std::vector<Variant>{Variant(std::in_place_index<Index>)...};
  }
  (std::make_index_sequence<std::variant_size_v<Variant>>());
}

// The setting is keyed by the coordinate of the first block, so the cart design must hold at least
// one block; front() on an empty list is undefined.
parts::VehicleGrid configured_cart() {
  parts::VehicleGrid grid = designs::load("cart");
  grid.part_configurations.push_back({grid.blocks.front().coord, {{"gain", 0.5f}}});
  grid.revision = 3;
  return grid;
}

// Each list holds at least one element, because an empty array would match the schema whatever
// that says of its elements. Entries such as {cell} and {} leave the remaining members at their
// defaults, so filled and bare elements are both written. The logic values use six different
// signal types, at port indices 0 to 5, for the same reason.
BuildFrameSnapshot spawned_frame() {
  const glm::ivec3 cell(1, 0, 2);
  return {
      .id = 7,
      .owner_peer_id = 2,
      .project_name = "cart",
      .selected = true,
      .base_id = "base-0",
      .workspace = {glm::ivec3(-8, 0, -8), glm::ivec3(8, 12, 8)},
      .grid = json::Encoded(configured_cart()),
      .engineering = configured_cart().engineering_summary(),
      .assembly_inertia_tensor_local_kg_m2 = {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)},
      .active = true,
      .simulation_revision = 4,
      .simulated_blocks = {{cell, glm::vec3(0.5f, 0.25f, 1.0f), glm::quat(1, 0, 0, 0)}},
      .engines = {{cell, true, 900.0f, 350.0f, systems::EngineFault::NoFuel}, {cell}},
      .tanks = {{cell, matter::Substance::Diesel, 0.1f, 0.2f}},
      .batteries = {{cell, 1e6f, 2e6f, 24.0f, 100.0f, 0.0f}},
      .electrical_loads = {{cell, systems::ElectricalLoadKind::Beacon, 5.0f, 5.0f, 1.0f}},
      .electrical_diagnostics = {systems::Unpowered{cell, 5.0f}, systems::PowerLimited{cell, cell, 5.0f, 2.0f}},
      .logic_values = {{{cell, 0}, systems::Number{0.5f}},
                       {{cell, 1}, systems::OnOff{true}},
                       {{cell, 2}, systems::Electric{{24.0f, 1.0f}}},
                       {{cell, 3}, systems::Composite{}},
                       {{cell, 4}, systems::Video{9}},
                       {{cell, 5}, systems::Sound{1, 0.5f, 1.0f}}},
      .reservoirs = {{.id = 1, .substance = matter::Substance::SeaWater, .contract_ids = {"contract-1"}}, {}},
      .pipe_networks = {{.id = 1,
                         .domain = matter::TransportDomain::Matter,
                         .composition = {{matter::Substance::Diesel, 1.0f}}},
                        {}},
  };
}

/// As the server makes one: what several players share is encoded even when it is empty.
Snapshot menu_snapshot() {
  return {.contracts = json::Encoded(std::vector<contracts::Contract>{}),
          .bases = json::Encoded(std::vector<BaseStateSnapshot>{})};
}

// Sets the world, character and regional weather that menu_snapshot leaves at their defaults. The
// ids agree across the records: frame 7 is also the support entity and the controlled vehicle, and
// base-0 is the frame's base. The second build frame is close to bare, with an encoded but empty
// grid.
Snapshot in_game_snapshot() {
  contracts::Contract contract{.id = "contract-1", .title = "Crates", .reward_credits = 120};
  worldgen::BaseDefinition base{.id = "base-0", .name = "Yard", .objects = {{.object_id = "workshop"}}};
  return {
      .tick = 1000,
      .local_frame_revision = 2,
      .credits = 2500,
      .in_game = true,
      .contracts = json::Encoded(std::vector{contract}),
      .bases = json::Encoded(std::vector{BaseStateSnapshot{base, true, false}}),
      .world = WorldSnapshot{.day_phase = 0.25f, .season = atmosphere::Season::Autumn},
      .character = CharacterSnapshot{.peer_id = 1, .support_entity = 7, .controlled_vehicle_id = 7},
      .characters = {CharacterSnapshot{.peer_id = 2}},
      .controlled_vehicle_id = 7,
      .build_frames = {json::Encoded(spawned_frame()),
                       json::Encoded(BuildFrameSnapshot{.grid = json::Encoded(parts::VehicleGrid{})})},
      .last_tick_ms = 3.5f,
      .regional_weather = RegionalWeatherSnapshot{.atmosphere_revision = 5},
  };
}

TEST(WireSchema, IsTheFileBesideTheProtocolPage) {
  // The two texts must be equal to the last byte. Comparing them into a bool keeps a failure down
  // to the instruction below, where EXPECT_EQ would also print both texts.
  const bool current = kit::read_text(kit::source_path("docs/protocol.schema.json")) == wire_schema_text();
  EXPECT_TRUE(current) << "docs/protocol.schema.json differs from the records; regenerate it with "
                          "`build/release/bin/wire-schema > docs/protocol.schema.json`";
}

TEST(WireSchema, AllowsEachRecordAsTheCodeWritesIt) {
  // The second member is a view and owns nothing; it stays valid because each definition name
  // below is a string literal.
  std::vector<std::pair<std::string, std::string_view>> bodies;
  for (const ClientCommand& command : every_alternative<ClientCommand>()) {
    bodies.emplace_back(json::write(command), "Command");
  }
  for (const ServerEvent& event : every_alternative<ServerEvent>()) bodies.emplace_back(json::write(event), "Event");
  // The loops above write alternatives with default members, whose lists may be empty. These
  // bodies add filled ones, so that the nested definitions for blocks, settings and names are
  // checked too.
  bodies.emplace_back(json::write(ClientCommand(SetDesign{7, configured_cart()})), "Command");
  bodies.emplace_back(json::write(ClientCommand(SetControls{{0.5f, true, -1.0f, true}})), "Command");
  bodies.emplace_back(json::write(ServerEvent(Blueprint{{"cart", configured_cart()}})), "Event");
  bodies.emplace_back(json::write(ServerEvent(Blueprints{{"cart", "truck"}})), "Event");
  bodies.emplace_back(json::write(menu_snapshot()), "Snapshot");
  bodies.emplace_back(json::write(in_game_snapshot()), "Snapshot");
  bodies.emplace_back(json::write(admission::AdmissionChallenge{1, "bm9uY2U"}), "AdmissionChallenge");
  bodies.emplace_back(json::write(admission::AdmissionRequest{"a2V5", "cHJvb2Y", "Z3JhbnQ"}), "AdmissionRequest");
  // The same request without its third member, as both the present and the absent form must be
  // allowed.
  bodies.emplace_back(json::write(admission::AdmissionRequest{"a2V5", "cHJvb2Y", std::nullopt}), "AdmissionRequest");
  for (const admission::AdmissionResult& result : every_alternative<admission::AdmissionResult>()) {
    bodies.emplace_back(json::write(result), "AdmissionResult");
  }

  std::vector<SchemaCase> cases;
  for (const auto& [body, definition] : bodies) {
    EXPECT_THAT(protocol().errors(body, definition), IsEmpty()) << body.substr(0, 400);
    // Without a definition name the body is checked against the schema as a whole, which must
    // recognise it without being told its kind.
    EXPECT_THAT(protocol().errors(body), IsEmpty()) << "as a frame of any kind: " << body.substr(0, 400);
    // Each body gives two cases, one under its definition and one under the empty name, so cases
    // ends up twice as long as bodies.
    cases.push_back({body, std::string(definition)});
    cases.push_back({body, ""});
  }
  // All cases go over in one call, and answer number index belongs to cases[index]; the loop below
  // relies on that order and on equal lengths.
  const std::vector<std::string> objections = standard_objections(wire_schema_text(), cases);
  for (std::size_t index = 0; index < cases.size(); ++index) {
    EXPECT_EQ(objections[index], "") << cases[index].definition << ": " << cases[index].body.substr(0, 400);
  }
}

/// What the server makes of a command frame.
enum class Outcome {
  Decoded,
  Refused,      ///< read, and answered with a notice
  Undecodable,  ///< the connection ends
};

// Two results are nested here. If the outer one fails, nothing could be read; if it holds, its
// command may still be an error that carries a reason. A vehicle_id of 7.0 passes the outer check
// and fails the inner one, so it comes out as Refused.
Outcome outcome_of(std::string_view body) {
  // A fresh allowance for each body keeps the unknown parts named in one case from counting
  // against the next.
  parts::PlaceholderAllowance placeholders;
  const Result<ReadCommand> read = decode_command(body, placeholders);
  if (!read) return Outcome::Undecodable;
  return read->command ? Outcome::Decoded : Outcome::Refused;
}

// Each case pairs a body with what decode_command must make of it, and the validators are then
// measured against that. Several sit on an edge: 18446744073709551615 is the largest 64-bit
// unsigned value and is decoded, while one more is undecodable. 1e39 lies beyond the largest
// finite float, yet the command is decoded. 70E-1 equals 7 but is not written in digits alone, so
// it is refused. A command without members may be a bare string or an object holding null, but not
// an object holding {}.
TEST(WireSchema, AgreesWithTheServerOnEachGuessAtACommand) {
  // Doubled braces are fmt's escape for single ones. The text in more lands directly behind the
  // seed, so it must bring its own leading comma. An extra key here makes the body undecodable.
  const auto identity = [](std::string_view planet_bytes, std::string_view more = "") {
    return fmt::format(R"({{"StartSandbox":{{"world_identity":{{"planet":[{}],"simulation_seed":9{}}}}}}})",
                       planet_bytes, more);
  };
  // Here more lands inside the grid, behind the revision, again with its own comma. Unknown keys
  // in a grid or its blocks are refused with a notice, whereas one beside vehicle_id is let
  // through.
  const auto blueprint = [](std::string_view block, std::string_view more = "") {
    return fmt::format(
        R"({{"SaveBlueprint":{{"name":"cart","grid":{{"blocks":[{}],"logic_links":[],"revision":0{}}}}}}})", block,
        more);
  };
  // The planet needs exactly 32 values from 0 to 255. This list has 32 at the upper limit, the
  // next has only 31, and the third has the right count but ends in 256, one too many for a byte.
  const std::string bytes = fmt::format("{}", fmt::join(std::vector<int>(32, 255), ","));
  const std::string short_bytes = fmt::format("{}", fmt::join(std::vector<int>(31, 0), ","));
  const std::string wide_bytes = fmt::format("{},256", fmt::join(std::vector<int>(31, 0), ","));
  constexpr std::string_view seat = R"({"coord":[0,0,0],"kind":"core:seat","rotation":0})";
  using enum Outcome;

  // The project's own validator, like the server's reader, takes an integer in digits alone; a standard one also
  // takes 7.0 and 7e0, which the server therefore refuses as a command and not as a frame.
  const std::pair<std::string, Outcome> cases[] = {
      {R"({"SetControls":{"throttle":1,"starter":true,"steering":-0.5,"brake":false}})", Decoded},
      {R"({"SetControls":{"throttle":1,"starter":true,"steering":0,"brake":0}})", Undecodable},
      {R"({"SetControls":{"throttle":1,"starter":true,"steering":0,"brake":1.0}})", Undecodable},
      {R"({"SetControls":{"throttle":1,"starter":true,"steering":0}})", Undecodable},
      {R"({"SetControls":{"throttle":"1","starter":true,"steering":0,"brake":true}})", Undecodable},
      {R"({"SetCharacterInput":{"forward":1,"right":0,"yaw_rad":3.1,"jump":false,"sprint":true}})", Decoded},
      {R"({"SetCharacterInput":{"forward":1,"right":0,"yaw_rad":3.1,"jump":0,"sprint":true}})", Undecodable},
      {R"({"SetCharacterInput":{"forward":1e39,"right":0,"yaw_rad":-1e39,"jump":false,"sprint":true}})", Decoded},
      {R"({"SpawnVehicle":{"vehicle_id":18446744073709551615}})", Decoded},
      {R"({"SpawnVehicle":{"vehicle_id":7,"unknown":[1]}})", Decoded},
      {R"({"SpawnVehicle":{"vehicle_id":18446744073709551616}})", Undecodable},
      {R"({"SpawnVehicle":{"vehicle_id":-1}})", Undecodable},
      {R"({"SpawnVehicle":{"vehicle_id":7.0}})", Refused},
      {R"({"SpawnVehicle":{"vehicle_id":7e0}})", Refused},
      {R"({"SpawnVehicle":{"vehicle_id":70E-1}})", Refused},
      {R"({"SpawnVehicle":{"vehicle_id":1.8446744073709551615e19}})", Refused},
      {R"({"SpawnVehicle":{"vehicle_id":-0.0}})", Refused},
      {R"({"SpawnVehicle":{"vehicle_id":7.5}})", Undecodable},
      {R"({"SpawnVehicle":{"vehicle_id":1e20}})", Undecodable},
      {R"({"SpawnVehicle":{"vehicle_id":"7"}})", Undecodable},
      {R"({"PurchaseBase":{"base_id":"base-1"}})", Decoded},
      {R"({"PurchaseBase":{"definition":{"id":"base-1"}}})", Undecodable},
      {R"({"PurchaseBase":{"base_id":1}})", Undecodable},
      {R"("ReturnToMenu")", Decoded},
      {R"({"ReturnToMenu":null})", Decoded},
      {R"("SpawnVehicle")", Undecodable},
      {R"({"ReturnToMenu":{}})", Undecodable},
      {R"({"SpawnVehicle":null})", Undecodable},
      {R"("Teleport")", Undecodable},
      {R"({"SpawnVehicle":{"vehicle_id":1},"ExitVehicle":null})", Undecodable},
      {R"({"SetTimeOfDay":{"day_phase":null}})", Undecodable},
      {R"({"InitializeWeatherScenario":{"scenario":"Rain"}})", Decoded},
      {R"({"InitializeWeatherScenario":{"scenario":{"Rain":null}}})", Decoded},
      {R"({"InitializeWeatherScenario":{"scenario":{"Rain":null,"Snow":null}}})", Undecodable},
      {R"({"InitializeWeatherScenario":{"scenario":"rain"}})", Undecodable},
      {identity(bytes), Decoded},
      {identity(short_bytes), Undecodable},
      {identity(wide_bytes), Undecodable},
      {identity(bytes, R"(,"name":"")"), Undecodable},
      {fmt::format(R"({{"SetDesign":{{"vehicle_id":1,"grid":{{"blocks":[{}],"logic_links":[],"revision":0}}}}}})",
                   seat),
       Decoded},
      {fmt::format(R"({{"SetDesign":{{"vehicle_id":1,"grid":{{"blocks":[{}],"logic_links":[]}}}}}})", seat),
       Undecodable},
      {R"({"SetDesign":{"vehicle_id":1,"grid":{"blocks":[{"coord":[0,0],"kind":"core:seat","rotation":0}],)"
       R"("logic_links":[],"revision":0}}})",
       Undecodable},
      {R"({"SetDesign":{"vehicle_id":1,"grid":{"blocks":[{"coord":[0,0,0],"kind":"core:seat","rotation":256}],)"
       R"("logic_links":[],"revision":0}}})",
       Undecodable},
      {blueprint(seat, R"(,"part_configurations":[{"block_coord":[0,0,0],"values":{"gain":0.5}}])"), Decoded},
      {blueprint(seat, R"(,"part_configurations":[{"block_coord":[0,0,0],"values":{"gain":true}}])"), Undecodable},
      {blueprint(seat, R"(,"part_configuration":[])"), Refused},
      {blueprint(R"({"coord":[0,0,0],"kind":"core:seat","rotation":0,"colour":"red"})"), Refused},
      {R"({"SaveBlueprint":["cart",[[{"coord":[0,0,0],"kind":"core:seat","rotation":0,"x":1}],[],[],0]]})", Refused},
  };
  std::vector<SchemaCase> standard_cases;
  // Pushed in the order of the table, so that objections[index] below speaks of cases[index].
  for (const auto& [text, outcome] : cases) standard_cases.push_back({text, "Command"});
  const std::vector<std::string> objections = standard_objections(wire_schema_text(), standard_cases);

  for (std::size_t index = 0; index < std::size(cases); ++index) {
    const auto& [text, outcome] = cases[index];
    const bool allowed = protocol().errors(text, "Command").empty();
    const bool allowed_by_standard = objections[index].empty();
    const Outcome decoded = outcome_of(text);
    EXPECT_EQ(decoded, outcome) << text;
    // The project's own validator must match the decoder exactly: it allows a body if and only if
    // the command is decoded, so refused ones must fail it as well.
    EXPECT_EQ(allowed, outcome == Decoded) << text;
    // The standard validator may be more lenient, but only as far as Refused. It may let 7.0
    // through, which costs the client a notice; letting 7.5 through would cost it the connection.
    EXPECT_TRUE(!allowed_by_standard || decoded != Undecodable) << "a standard validator allows " << text;
    // An implication written as a disjunction: whatever the project's validator allows, the
    // standard one must allow too. With the check above, the bodies allowed by the first lie
    // within those allowed by the second, and these within those that can be read.
    EXPECT_TRUE(!allowed || allowed_by_standard) << text << ": " << objections[index];
  }
}

TEST(WireSchema, TellsTheClientWhyItRefusesACommandThatItCouldRead) {
  // Each reason is only a part of the full message; the first stops inside its parenthesis, so the
  // wording after it is free to change. An unknown key is reported by name, and one inside a
  // block, such as rotaton, is put down to the grid as well.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {R"({"SpawnVehicle":{"vehicle_id":7.0}})", "write integers in digits alone (invalid type: floating point `7.0`"},
      {R"({"SaveBlueprint":{"name":"cart","grid":{"blocks":[],"logic_links":[],"revision":0,"note":1}}})",
       R"(its grid holds the unknown key "note")"},
      {R"({"SaveBlueprint":{"name":"cart","grid":{"blocks":[{"coord":[0,0,0],"kind":"core:seat","rotation":0,)"
       R"("rotaton":1}],"logic_links":[],"revision":0}}})",
       R"(its grid holds the unknown key "rotaton")"},
  };
  for (const auto& [text, reason] : cases) {
    parts::PlaceholderAllowance placeholders;
    const Result<ReadCommand> read = decode_command(text, placeholders);
    // Must be ASSERT, since the next line reaches through read. A failure ends the test, so later
    // cases do not run.
    ASSERT_TRUE(read) << text;
    EXPECT_THAT(read->command.error(), testing::HasSubstr(reason));
  }
}

}  // namespace
}  // namespace engine::network

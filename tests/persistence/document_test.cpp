/*
 * Checks a save as JSON text and as a value. The text must survive a round trip and is refused
 * when keys or encoded data do not fit. Validation then covers the save's own rules and the
 * numbers of a running vehicle, and the restore check compares a captured simulation with the
 * structure that its grid yields. The tables apply one edit to a fresh sample save each time, so
 * cases cannot affect each other.
 */
#include "server/persistence/document.hpp"

#include <gmock/gmock.h>

#include "kit/results.hpp"
#include "sample_save.hpp"
#include "support/binary.hpp"

namespace game::server::persistence {
namespace {

using kit::outcome_of;
using kit::value_of;
using testing::HasSubstr;
using testing::StartsWith;

TEST(SaveDocument, ReadsBackAsItWasWritten) {
  const std::string text = value_of(write_document(sample_save()));
  EXPECT_THAT(text, StartsWith("{\n  \"version\": 7,\n  \"world_identity\": {\n    \"planet\": [\n"));
  EXPECT_THAT(text, testing::EndsWith("  \"atmospheres\": \"AAAAAAAAAAA=\"\n}"));

  const SessionSave read = value_of(read_document(text));
  EXPECT_EQ(outcome_of(read.validate("a")), "ok");
  EXPECT_TRUE(read.projects[0].simulation->systems == sample_save().projects[0].simulation->systems);
  // Writing the save that was read must give the same text, which covers the fields not compared
  // one by one above.
  EXPECT_EQ(value_of(write_document(read)), text);
}

TEST(SaveDocument, RefusesWhatIsNotItsOwn) {
  // An extra key beside facing_yaw is refused, but one beside x_m is let through. In the last two
  // cases the base64 text first lacks its padding, then has a twelfth letter in place of it, which
  // makes nine bytes instead of eight and leaves one over.
  const std::array<std::string, 3> edits[] = {
      {"\"tick\"", "\"ticks\"", "unknown field `ticks`, expected one of `version`, `world_identity`, "},
      {"\"facing_yaw", "\"x\": 1, \"facing_yaw", "unknown field `x`"},
      {"\"x_m\"", "\"x\": 1, \"x_m\"", "ok"},
      {"\"contracts\": [],", "", "missing field `contracts`"},
      {"\"AAAAAAAAAAA=\"", "\"AAAAAAAAAAA\"", "Invalid padding at line "},
      {"\"AAAAAAAAAAA=\"", "\"AAAAAAAAAAAA\"", "Slice had bytes remaining after deserialization at line "},
  };
  for (const auto& [from, to, outcome] : edits) {
    std::string text = value_of(write_document(sample_save()));
    // Only the first match is changed. If the text were absent, find would return npos and replace
    // would throw.
    text.replace(text.find(from), from.size(), to);
    EXPECT_THAT(outcome_of(read_document(text)), StartsWith(outcome));
  }
}

// Returns a reference into the simulation, so edits through it reach the save. The vehicle must
// have such a component, since the search result is dereferenced unchecked.
template <class Component>
Component& first(SavedSimulation& simulation) {
  const auto holds = [](const auto& entry) { return std::holds_alternative<Component>(entry.second); };
  return std::get<Component>(std::ranges::find_if(simulation.systems.components, holds)->second);
}

TEST(SaveValidation, NamesTheFirstBrokenRule) {
  using Save = SessionSave;
  // The accepted name has 80 letters between a tab and a space: outer blanks do not count, and
  // length is measured in characters, as each é takes two bytes. A tab inside a name is still
  // refused. The 100001 base IDs include many equal empty ones, yet the count is reported, so it
  // is checked before duplicates. Cutting the timestamp to 19 characters removes its UTC offset.
  const std::pair<void (*)(Save&), std::string> cases[] = {
      {[](Save& s) { s.version = 6; }, "save version 6 does not match current version 7"},
      {[](Save& s) { s.world_identity.planet = {}; }, "saved planet fingerprint 0000"},
      {[](Save& s) { s.slot_id = "b"; }, R"(save declares slot "b", expected "a")"},
      {[](Save& s) { s.display_name = fmt::format("\t{:é<80} ", ""); }, "ok"},
      {[](Save& s) { s.display_name.resize(81, 'x'); }, "save name must be between 1 and 80 characters"},
      {[](Save& s) { s.display_name = "a\tb"; }, "save name cannot contain control characters"},
      {[](Save& s) { s.saved_at_utc.resize(19); }, "invalid save timestamp: "},
      {[](Save& s) { s.environment_time_offset_s = 1e300; }, "environment time offset is out of range"},
      {[](Save& s) { s.owned_base_ids.resize(100'001); }, "owned bases contains 100001 entries; limit is 100000"},
      {[](Save& s) { s.owned_base_ids.push_back("base"); }, R"(duplicate owned base id "base")"},
      {[](Save& s) { s.players[0].account_subject = "a/b"; }, "invalid player account subject: signed grant rejected"},
      {[](Save& s) { s.players.push_back(s.players[0]); }, R"(duplicate saved player account subject "me")"},
      {[](Save& s) { s.players[0].position = {}; }, "invalid player position: "},
      {[](Save& s) { s.players[0].active_vehicle_id = 2; }, R"(player "me" references missing vehicle 2)"},
      {[](Save& s) { s.projects.push_back(s.projects[0]); }, "invalid or duplicate vehicle id 1"},
      {[](Save& s) { s.projects[0].grid.blocks[1].coord = s.projects[0].grid.blocks[0].coord; },
       "vehicle grid contains duplicate block anchors"},
      {[](Save& s) {
         s.projects[0].grid.part_configurations.push_back({{99, 0, 0}});
       },
       "part configuration references a missing block"},
      {[](Save& s) { s.atmospheres.emplace_back(); }, "invalid atmosphere checkpoint: "},
  };
  for (const auto& [edit, message] : cases) {
    Save save = sample_save();
    edit(save);
    EXPECT_THAT(outcome_of(save.validate("a")), StartsWith(message));
  }
}

TEST(SaveValidation, ChecksEveryNumberOfARunningVehicle) {
  using Sim = SavedSimulation;
  // The frame's axes may be off by rounding: 1e-15 passes and 1e-14 does not. Adding 0.01 to the
  // tank is enough to overfill it, so the sample's tank must be practically full.
  const std::pair<void (*)(Sim&), std::string> cases[] = {
      {[](Sim& s) { s.local_frame.east.x += 1e-15; }, "ok"},
      {[](Sim& s) { s.local_frame.east.x += 1e-14; }, "simulation local frame basis is not canonical"},
      {[](Sim& s) { s.bodies[0].rotation_local_xyzw.w = 0.49f; }, "body rotation quaternion has invalid magnitude"},
      {[](Sim& s) { s.systems.pipe_networks[0].stored_amount = 1e9f; }, "pipe"},
      {[](Sim& s) { s.systems.logic.set(s.systems.logic.ports()[0].key, systems::Sound{.pitch = 0}); },
       "sound pitch is not positive"},
      {[](Sim& s) { first<systems::Tank>(s).stored_m3 += 0.01f; }, "tank contents exceed capacity"},
      {[](Sim& s) { first<systems::Engine>(s).rpm = -1; }, "engine rpm is negative"},
      {[](Sim& s) { first<systems::Radiator>(s).content.salinity = 2; }, "content salinity exceeds one"},
      {[](Sim& s) { s.reservoirs[0].lots[0].content.composition[0].fraction = 0.998f; },
       "content fractions do not sum to one"},
      {[](Sim& s) { s.reservoirs[0].lots[0].volume_m3 = 99; }, "reservoir contents exceed authored capacity"},
      {[](Sim& s) { s.damage.breaches.emplace_back(); }, "breach area is not positive"},
      {[](Sim& s) {
         s.flooding.push_back({0, infinity<float>});
       },
       "flooded volume is not finite"},
  };
  for (const auto& [edit, message] : cases) {
    SessionSave save = sample_save();
    edit(*save.projects[0].simulation);
    EXPECT_THAT(outcome_of(save.validate("a")), HasSubstr(message));
  }
}

TEST(RestoreTopology, ComparesStructureButNotAmounts) {
  using Project = SavedProject;
  // The first fault alters the grid and the other four the captured simulation, as either side can
  // cause a mismatch. The unedited truck has already run a tick and carries cargo, yet still
  // matches its grid.
  const std::pair<void (*)(Project&), std::string> cases[] = {
      {[](Project&) {}, "ok"},
      {[](Project& p) { p.grid.blocks.pop_back(); }, "saved welded-body or constraint topology differs"},
      {[](Project& p) { p.simulation->bodies.emplace_back(); }, "saved rigid-body topology differs"},
      {[](Project& p) { p.simulation->reservoirs[0].definition.capacity_m3 += 1; }, "saved reservoir topology differs"},
      {[](Project& p) { p.simulation->systems.pipe_networks.pop_back(); }, "saved pipe topology differs"},
      {[](Project& p) { p.simulation->flooding.push_back({9}); }, "saved compartment topology differs"},
  };
  for (const auto& [edit, message] : cases) {
    Project project = sample_save().projects[0];
    edit(project);
    EXPECT_THAT(outcome_of(validate_restore_topology(*project.simulation, project.grid)), StartsWith(message));
  }

  const auto one_block = vehicle::VehicleAssemblyGraph::derive({{designs::block("structural", {1, 2, 3})}});
  // The digest is taken over ten 32-bit integers, with the block's position 1, 2, 3 as the sixth
  // to eighth. Changing their order or width changes the digest.
  const Bytes input = value_of(binary::encode(std::array<std::int32_t, 10>{1, 0, 0, 1, 0, 1, 2, 3, 0, 0}));
  EXPECT_EQ(topology_digest(one_block), crypto::sha256(input));
}

}  // namespace
}  // namespace game::server::persistence

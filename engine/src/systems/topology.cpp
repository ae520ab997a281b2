/*
 * Derives pipe networks, port attachments and logic wiring from the blocks of a grid. Pipe cells
 * are first flooded into numbered networks, then the ports of the other blocks are looked up in
 * that numbering, and last the logic links are connected. Blocks, cells, links and diagnostics are
 * sorted along the way, so the order in which the grid lists its blocks does not leak into the
 * result.
 */
#include "systems/topology.hpp"

#include <algorithm>
#include <iterator>
#include <map>

#include "parts/cell_index.hpp"

namespace engine::systems {
namespace {

using parts::Cell;
using parts::CellIndex;
using parts::PlacedBlock;
using parts::TransportPort;

/// The networks without their ports, and the number of each pipe cell's network.
struct Pipework {
  std::vector<PipeNetwork> networks;
  CellIndex network_at;
};

Pipework trace_pipes(const std::vector<PlacedBlock>& blocks) {
  std::vector<Cell> cells;
  parts::CellBounds bounds;
  for (const PlacedBlock& block : blocks) {
    if (const auto footprint = is_pipe(block.kind.adapter()) ? block.footprint() : std::nullopt) {
      footprint->for_each_cell([&](const Cell& cell) { cells.push_back(cell); });
      bounds.enclose(footprint->bounds());
    }
  }
  std::ranges::sort(cells, parts::CellOrder{});

  // There are at most as many networks as cells, so this number can never be a real index: three
  // cells use 0 to 2, and 3 marks a cell not yet reached.
  const auto unassigned = static_cast<std::uint32_t>(cells.size());
  Pipework pipework{.network_at = CellIndex(bounds)};
  for (const Cell& cell : cells) pipework.network_at.set(cell, unassigned);
  for (const Cell& start : cells) {
    PipeNetwork network{.index = static_cast<std::uint32_t>(pipework.networks.size())};
    const auto reach = [&](const Cell& cell) {
      // A cell that holds no pipe fails this comparison too, so the flood stops at the edge of the
      // pipework.
      if (pipework.network_at.find(cell) != unassigned) return;
      pipework.network_at.set(cell, network.index);
      network.cells.push_back(cell);
    };
    reach(start);
    // The list of cells doubles as the queue: `reach` appends to it, and the size is read anew
    // each time round.
    for (std::size_t next = 0; next < network.cells.size(); ++next) {
      // The cell is copied because `reach` may grow the vector and leave a reference into it
      // dangling.
      parts::for_each_neighbour(Cell(network.cells[next]), reach);
    }
    std::ranges::sort(network.cells, parts::CellOrder{});
    // A start that an earlier flood has claimed leaves the list empty, and its index goes to the
    // next network. Starts ascend, so the networks do too.
    if (!network.cells.empty()) pipework.networks.push_back(std::move(network));
  }
  return pipework;
}

void attach_ports(const PlacedBlock& block, Pipework& pipework, std::vector<SystemDiagnostic>& diagnostics) {
  Result<std::vector<TransportPort>> ports = parts::transport_ports(block.kind, block.coord, block.rotation);
  if (!ports) {
    diagnostics.push_back(InvalidPartPort{block.coord, ports.error()});
    return;
  }
  // No two ports of a part share a name.
  std::ranges::sort(*ports, {}, &TransportPort::name);
  for (TransportPort& port : *ports) {
    if (const auto network = pipework.network_at.find(block.cell_beyond(normal(port.face)))) {
      pipework.networks[*network].ports.push_back(std::move(port));
    } else {
      diagnostics.push_back(PortWithoutPipe{block.coord, std::move(port.name)});
    }
  }
}

LogicNetwork wire(const std::vector<PlacedBlock>& blocks, std::vector<parts::LogicLink> links,
                  std::vector<SystemDiagnostic>& diagnostics) {
  std::vector<parts::LogicPort> ports;
  for (const PlacedBlock& block : blocks) {
    std::ranges::move(parts::logic_ports(block.kind, block.coord, block.rotation), std::back_inserter(ports));
  }
  LogicNetwork network(std::move(ports));
  // Sorted by target first, so which link `connect` sees first does not depend on the order in the
  // grid.
  std::ranges::sort(links, {}, [](const parts::LogicLink& link) { return std::tie(link.to, link.from); });
  for (const auto& [from, to] : links) {
    if (std::optional<SystemDiagnostic> flaw = network.connect(from, to)) diagnostics.push_back(*std::move(flaw));
  }
  return network;
}

void sort_by_text(std::vector<SystemDiagnostic>& diagnostics) {
  // A multimap keeps diagnostics with the same text, and describes each one only once.
  std::multimap<std::string, SystemDiagnostic> by_text;
  for (const SystemDiagnostic& diagnostic : diagnostics) by_text.emplace(describe(diagnostic), diagnostic);
  diagnostics.clear();
  for (auto& [text, diagnostic] : by_text) diagnostics.push_back(std::move(diagnostic));
}

}  // namespace

VehicleSystems VehicleSystems::derive(const parts::VehicleGrid& grid) {
  std::vector<PlacedBlock> blocks = grid.blocks;
  std::ranges::stable_sort(blocks, parts::CellOrder{}, &PlacedBlock::coord);

  VehicleSystems systems;
  Pipework pipework = trace_pipes(blocks);
  for (const PlacedBlock& block : blocks) {
    if (!is_pipe(block.kind.adapter())) attach_ports(block, pipework, systems.diagnostics);
  }
  systems.pipe_networks = std::move(pipework.networks);
  systems.logic_network = wire(blocks, grid.logic_links, systems.diagnostics);
  sort_by_text(systems.diagnostics);
  return systems;
}

}  // namespace engine::systems

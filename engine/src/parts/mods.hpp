#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "parts/catalog.hpp"
#include "support/platform/files.hpp"

namespace engine::parts {

struct PartLoadReport {
  std::size_t loaded = 0;
  std::vector<std::string> rejected;  ///< "path: reason", each on one line that is safe to log
};

/// Registers the packages below `root` in the order of their paths, and leaves the catalog's kinds sorted by id. A bad
/// package costs only itself, and a missing folder is no failure.
PartLoadReport load_mod_parts(const platform::Path& root, PartCatalog& into = catalog());

}  // namespace engine::parts

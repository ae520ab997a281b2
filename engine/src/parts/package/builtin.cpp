/*
 * Decodes the embedded part bundle into a new map of archive bytes on each call.
 */
#include "parts/package/builtin.hpp"

#include "support/binary.hpp"

QM_EMBEDDED_FILE(builtin_part_bundle)

namespace engine::parts {

std::map<std::string, Bytes> builtin_part_packages() {
  return must(binary::decode<std::map<std::string, Bytes>>(builtin_part_bundle()), "invalid built-in part bundle");
}

}  // namespace engine::parts

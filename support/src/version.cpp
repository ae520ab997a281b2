/*
 * Gives callers the release number held in `QM_VERSION`.
 */
#include "support/version.hpp"

inline namespace support {

std::string_view program_version() { return QM_VERSION; }

}  // namespace support

#pragma once

#include <map>
#include <string>

#include "support/bytes.hpp"
#include "support/result.hpp"

namespace tools {

/// A deflated zip archive of these files by path. The same files always give the same bytes.
Result<Bytes> write_zip(const std::map<std::string, Bytes, std::less<>>& files);

}  // namespace tools

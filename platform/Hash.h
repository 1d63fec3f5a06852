#pragma once
// A stable short key for a text (FNV-1a, 64 bits, as 16 hex digits): the same
// in every run and build, unlike std::hash. Names the fallback lock of a base
// folder.
#include <cstdint>
#include <string>

namespace quarnell::platform {

std::string stableKey(const std::string& text);

}  // namespace quarnell::platform

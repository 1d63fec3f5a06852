/*
 * Finds a byte string with memmem, which takes lengths and so passes over zero bytes; the position
 * returned counts from the start of text, not from `from`.
 */
#include "platform/Platform.h"

#include <cstring>

namespace quarnell::platform {

std::size_t findBytes(std::string_view text, std::string_view needle, std::size_t from) {
    if (needle.empty() || from >= text.size()) return std::string_view::npos;
    const void* at = ::memmem(text.data() + from, text.size() - from, needle.data(), needle.size());
    return at == nullptr ? std::string_view::npos
                         : static_cast<std::size_t>(static_cast<const char*>(at) - text.data());
}

}  // namespace quarnell::platform

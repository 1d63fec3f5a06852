/*
 * Searches text for a byte sequence; an empty needle or a start past the end gives npos.
 */
#include "platform/Platform.h"

namespace quarnell::platform {

std::size_t findBytes(std::string_view text, std::string_view needle, std::size_t from) {
    if (needle.empty() || from >= text.size()) return std::string_view::npos;
    return text.find(needle, from);
}

}  // namespace quarnell::platform

/*
 * Folds a text byte by byte into a 64-bit hash and spells it as hex of fixed width.
 */
#include "platform/Hash.h"

namespace quarnell::platform {

std::string stableKey(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    // Unsigned, so that bytes above 127 hash alike whether char is signed or not.
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    static const char digits[] = "0123456789abcdef";
    std::string key(16, '0');
    for (int i = 15; i >= 0; --i) {
        key[static_cast<std::size_t>(i)] = digits[hash & 15u];
        hash >>= 4;
    }
    return key;
}

}  // namespace quarnell::platform

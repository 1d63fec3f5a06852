#pragma once
// One entry of the report list: a report tag (its file name in the base folder)
// or the empty text of a filler entry, plus its check mark.
#include <string>

namespace quarnell {

struct ListEntry {
    std::string text;
    bool checked = false;
    bool operator==(const ListEntry&) const = default;
};

}  // namespace quarnell

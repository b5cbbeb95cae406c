// Bytes from a player's file or a file name, made fit to show: on a terminal
// and in JSON, which must be valid UTF-8. Names and values may hold control
// characters or bytes of another code page, and a tool should show them, not
// choke on them or let them move the cursor.
#pragma once

#include <string>
#include <string_view>

namespace sim {

// Printable ASCII and well-formed UTF-8 as they are; control characters,
// DEL and every byte that is not part of a well-formed UTF-8 sequence as
// \xNN (upper-case hexadecimal). The result is always valid UTF-8.
std::string printable(std::string_view bytes);

}  // namespace sim

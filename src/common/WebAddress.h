#pragma once
// Which captured "links" may be handed to the web browser. A captured text must never make the
// system run a program or open a local file, so only web addresses pass.

#include <optional>
#include <string>
#include <string_view>

namespace publicMethods {

/// The address to open: an http, https or ftp address as given (blanks around it dropped), or
/// "http://" + the address when it has no scheme. Nothing for any other scheme (file:, javascript:,
/// a drive letter …), a local path, an address without a host, or one with control characters or
/// blanks inside.
std::optional<std::u32string> webAddressToOpen(std::u32string_view address);

} // namespace publicMethods

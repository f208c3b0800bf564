#pragma once
// Platforms other than Windows offer HTML as a bare document (the X11 `text/html` target). These
// helpers turn it into "HTML Format" data with the header Windows would put on it, so one decoder
// serves every platform.

#include <string>
#include <string_view>

namespace clipboard {

/// The `text/html` bytes as UTF-8: a UTF-16 BOM (either order) or BOM-less UTF-16LE is converted,
/// a UTF-8 BOM, trailing zero bytes and a leading charset <meta> tag (which browsers add for the
/// receiver only) are dropped.
std::string htmlTargetToUtf8(std::string_view bytes);

/// A source address for the header: the first line of what the owner offered, when it is one
/// non-blank run; "about:blank" otherwise. UTF-16 data is converted as above.
std::string sourceUrlFromTarget(std::string_view bytes);

/// "HTML Format" data: a Version 0.9 header with ten-digit offsets, then the document. When the
/// document carries <!--StartFragment--> and <!--EndFragment--> they bound the fragment;
/// otherwise the whole document is the fragment, wrapped in <html><body> and those markers.
std::string wrapAsCfHtml(std::string_view htmlUtf8, std::string_view sourceUrl);

} // namespace clipboard

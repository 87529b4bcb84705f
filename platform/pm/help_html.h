// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A help library's Markdown (GitHub's dialect) as the HTML the help window
// shows. A pure function with no window, so that a fuzzer can call it, and one
// whose cost grows with the size of the text alone: raw HTML in the library is
// shown as text, images as their description (nothing is loaded), long lists
// and tables are split into pieces the browser handles quickly, and quotes and
// lists nested past eight levels are shown at the eighth.

#include <string>
#include <string_view>

namespace numora::pm {

// markdown is UTF-8; so is the result.
std::string HelpHtml(std::string_view markdown);

} // namespace numora::pm

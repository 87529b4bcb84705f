// SPDX-License-Identifier: GPL-3.0-or-later
// The help library reader on any file: empty, binary or oversized input is no
// library; a library is valid UTF-8 with headings of level 1 to 6 whose
// anchors are unique, so that every link leads to one section; and the HTML
// made of it for the help window is UTF-8 with none of the file's own markup.

#include <set>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/scratch_dir.h"
#include "platform/os/codepage.h"
#include "platform/pm/help_html.h"
#include "platform/pm/help_library.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using numora::fuzz::Require;
    using numora::pm::MaxHelpLibraryBytes;
    const std::string input =
        numora::fuzz::Inflated(numora::fuzz::Bytes(data, size), MaxHelpLibraryBytes);
    std::string_view bytes = input;
    std::optional<numora::pm::HelpLibrary> library = numora::pm::ParseHelpLibrary(bytes);
    // The file reader agrees with the parser, the cap included.
    static const numora::fuzz::ScratchDir dir;
    std::string path = dir.Write("numora.hlp", bytes);
    if (numora::pm::LoadHelpLibrary(path.c_str()).has_value() != library.has_value())
        Require("reading the file and parsing its bytes disagree");
    if (bytes.size() > MaxHelpLibraryBytes) {
        if (library) Require("a library past the cap was read");
        return 0;
    }
    if (bytes.empty() || bytes.find('\0') != std::string_view::npos) {
        if (library) Require("empty or binary input read as a help library");
        return 0;
    }
    if (!library) Require("a text file is no help library");
    if (!IsValidUtf8(library->markdown)) Require("the library text is not UTF-8");
    std::set<std::string> anchors;
    for (const numora::pm::HelpHeading& h : library->headings) {
        if (h.level < 1 || h.level > 6) Require("a heading of level " + std::to_string(h.level));
        if (!IsValidUtf8(h.title)) Require("a heading title is not UTF-8");
        if (!anchors.insert(h.anchor).second) Require("two headings share the anchor #" + h.anchor);
    }
    // What the help window is handed: UTF-8, and only the markup it writes itself.
    std::string html = numora::pm::HelpHtml(library->markdown);
    if (!IsValidUtf8(html)) Require("the help window's HTML is not UTF-8");
    if (html.find("<img") != std::string::npos || html.find("<script") != std::string::npos)
        Require("raw markup reached the help window");
    return 0;
}

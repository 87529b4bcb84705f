// SPDX-License-Identifier: GPL-3.0-or-later
// The help library reader on any file: empty or binary input is no library;
// a library is valid UTF-8 with headings of level 1 to 6 whose anchors are
// unique, so that every link leads to one section.

#include <set>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/os/codepage.h"
#include "platform/pm/help_library.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using numora::fuzz::Require;
    std::string_view bytes = numora::fuzz::Bytes(data, size);
    std::optional<numora::pm::HelpLibrary> library = numora::pm::ParseHelpLibrary(bytes);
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
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The optional font engine's library, for the length of the run.

#include "app/font_engine.h"

namespace {
constexpr PCSZ FontEngineModule = "ft2lib.dll";
constexpr PCSZ FontEngineEntryName = "Ft2EnableFontEngine";
} // namespace

FontEngine::FontEngine() {
    if (DosLoadModule(nullptr, 0, FontEngineModule, &library_) != NO_ERROR) return;
    // A library without the entry is loaded but left as it is.
    PFN entry = nullptr;
    if (DosQueryProcAddr(library_, 0, FontEngineEntryName, &entry) == NO_ERROR)
        enable_ = reinterpret_cast<Entry>(entry);
    if (enable_) enable_(1);
}

FontEngine::~FontEngine() {
    if (enable_) enable_(0);
    if (library_) DosFreeModule(library_);
}

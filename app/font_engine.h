// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The optional system font engine: switched on for the run when its library is
// there, off and freed at the end. Its absence is not an error.

#include "platform/os/module.h"

class FontEngine {
  public:
    // Loads "ft2lib.dll" and, when it has its entry, switches the engine on.
    FontEngine();
    // Switches it off again and frees the library.
    ~FontEngine();

    FontEngine(const FontEngine&) = delete;
    FontEngine& operator=(const FontEngine&) = delete;

  private:
    using Entry = ULONG (*)(ULONG enable);
    HMODULE library_ = nullptr;
    Entry enable_ = nullptr;
};

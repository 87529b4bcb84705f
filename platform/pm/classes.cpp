// SPDX-License-Identifier: GPL-3.0-or-later
// Every window class the layer provides, one row each. A control's file defines its Register
// function (declared in window.h); add its row here. WinInitialize runs the table once.

#include "platform/pm/window.h"

namespace numora::pm {
namespace {

using Registrar = void (*)();

constexpr Registrar LayerClasses[] = {
    RegisterFrameClass,
    RegisterTitleBarClass,
    RegisterMinMaxClass,
    RegisterMenuClass,
    RegisterButtonClass,
    RegisterComboBoxClass,
    RegisterHelpClass,
};

} // namespace

void RegisterLayerClasses() {
    for (Registrar r : LayerClasses)
        r();
}

} // namespace numora::pm

// SPDX-License-Identifier: GPL-3.0-or-later
// Every window class the layer provides, described once: one row each, registered by one loop
// when WinInitialize runs. A control's file defines the procedure and builder of its row
// (declared in control_classes.h).

#include "platform/pm/control_classes.h"

#include <string_view>

namespace numora::pm {
namespace {

constexpr ClassDescriptor LayerClasses[] = {
    // name, {procedure, class styles, window words, widget builder, frame-only host hooks}
    {WC_FRAME,
     {FrameProc, CS_FRAME, 0, CreateFrame, ApplyTrackLimits, RelaxTrackLimits,
      RequestTopLevelGeometry}},
    {WC_TITLEBAR, {TitleBarProc, 0, 0, CreateTitleBar}},
    {WC_MINMAX, {WinDefWindowProc, 0, 0, CreateMinMax}},
    {WC_MENU, {MenuProc, 0, 0, CreateMenu}},
    {WC_BUTTON, {ButtonProc, 0, 0, CreateButtonWidget}},
    {WC_COMBOBOX, {ComboBoxProc, 0, 0, CreateComboWidget}},
    {HelpClassName, {HelpProc, 0, 0, CreateHelpWidget}},
};

// Every row has a name of its own. (A function's address is no constant the
// sanitizers' builds compare, so the procedures are not checked here.)
constexpr bool EveryClassHasItsOwnName() {
    for (const ClassDescriptor& c : LayerClasses) {
        if (!c.name || !*c.name) return false;
        for (const ClassDescriptor& d : LayerClasses)
            if (&c != &d && std::string_view(c.name) == d.name) return false;
    }
    return true;
}
static_assert(EveryClassHasItsOwnName());

} // namespace

void RegisterLayerClasses() {
    for (const ClassDescriptor& c : LayerClasses) {
        ClassInfo info;
        static_cast<ClassBehaviour&>(info) = c.behaviour;
        info.name = c.name;
        RegisterLayerClass(std::move(info));
    }
}

} // namespace numora::pm

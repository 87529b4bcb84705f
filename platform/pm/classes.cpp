// SPDX-License-Identifier: GPL-3.0-or-later
// Every window class the layer provides, described once: one row each, registered by one loop
// when WinInitialize runs. A control's file defines the procedure and builder of its row
// (declared in control_classes.h).

#include "platform/pm/control_classes.h"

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

constexpr bool EveryClassIsComplete() {
    for (const ClassDescriptor& c : LayerClasses) {
        if (!c.name || !*c.name || !c.behaviour.proc || !c.behaviour.createWidget) return false;
        // The host hooks come as a set, or not at all.
        const bool limits = c.behaviour.applyTrackLimits != nullptr;
        if (limits != (c.behaviour.relaxTrackLimits != nullptr)) return false;
    }
    return true;
}
static_assert(EveryClassIsComplete());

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

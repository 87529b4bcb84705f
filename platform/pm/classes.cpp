// SPDX-License-Identifier: GPL-3.0-or-later
// Every window class the layer provides, described once: one row each, registered by one loop
// when WinInitialize runs. A control's file defines the procedure and builder of its row
// (declared in control_classes.h).

#include "platform/pm/control_classes.h"

#include <cstdio>
#include <cstdlib>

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

constexpr bool EveryClassIsNamed() {
    for (const ClassDescriptor& c : LayerClasses)
        if (!c.name || !*c.name) return false;
    return true;
}
static_assert(EveryClassIsNamed());

// A row's functions are checked when it is registered, not by static_assert:
// with UBSan's null checks GCC cannot compare a function of another file with
// nullptr at compile time, and the sanitizer build must compile too.
bool IsComplete(const ClassBehaviour& b) {
    // The host hooks come as a set, or not at all.
    return b.proc && b.createWidget &&
           (b.applyTrackLimits != nullptr) == (b.relaxTrackLimits != nullptr);
}

} // namespace

void RegisterLayerClasses() {
    for (const ClassDescriptor& c : LayerClasses) {
        if (!IsComplete(c.behaviour)) {
            std::fprintf(stderr, "numora: window class %s is incomplete\n", c.name);
            std::abort();
        }
        ClassInfo info;
        static_cast<ClassBehaviour&>(info) = c.behaviour;
        info.name = c.name;
        RegisterLayerClass(std::move(info));
    }
}

} // namespace numora::pm

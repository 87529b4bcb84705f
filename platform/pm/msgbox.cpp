// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes: a host message box, application-modal, run inside a modal
// scope so that posted messages keep flowing while it is open.

#include "platform/pm/layer.h"

#include <QMessageBox>
#include <QPushButton>

#include <array>
#include <vector>

namespace {

using namespace numora::pm;

struct BoxButton {
    QMessageBox::StandardButton standard; // NoButton: a button with an accepting role
    WindowText caption;
    ULONG mbid;
};

struct ButtonSet {
    ULONG style;
    std::array<BoxButton, 3> buttons; // unused slots have mbid 0
};

constexpr BoxButton Ok{QMessageBox::Ok, WindowText::BoxOk, MBID_OK};
constexpr BoxButton Cancel{QMessageBox::Cancel, WindowText::BoxCancel, MBID_CANCEL};
constexpr BoxButton Retry{QMessageBox::Retry, WindowText::BoxRetry, MBID_RETRY};
constexpr BoxButton Abort{QMessageBox::Abort, WindowText::BoxAbort, MBID_ABORT};
constexpr BoxButton Ignore{QMessageBox::Ignore, WindowText::BoxIgnore, MBID_IGNORE};
constexpr BoxButton Yes{QMessageBox::Yes, WindowText::BoxYes, MBID_YES};
constexpr BoxButton No{QMessageBox::No, WindowText::BoxNo, MBID_NO};
constexpr BoxButton Enter{QMessageBox::NoButton, WindowText::BoxEnter, MBID_ENTER};

// The button sets of the MB_ styles, in the order they stand in the box.
constexpr ButtonSet ButtonSets[] = {
    {MB_OK, {{Ok}}},
    {MB_OKCANCEL, {{Ok, Cancel}}},
    {MB_RETRYCANCEL, {{Retry, Cancel}}},
    {MB_ABORTRETRYIGNORE, {{Abort, Retry, Ignore}}},
    {MB_YESNO, {{Yes, No}}},
    {MB_YESNOCANCEL, {{Yes, No, Cancel}}},
    {MB_CANCEL, {{Cancel}}},
    {MB_ENTER, {{Enter}}},
    {MB_ENTERCANCEL, {{Enter, Cancel}}},
};

struct IconRow {
    ULONG style;
    QMessageBox::Icon icon;
};

constexpr IconRow Icons[] = {
    {MB_NOICON, QMessageBox::NoIcon},   {MB_QUERY, QMessageBox::Question},
    {MB_WARNING, QMessageBox::Warning}, {MB_INFORMATION, QMessageBox::Information},
    {MB_ERROR, QMessageBox::Critical},
};

constexpr ULONG ButtonMask = 0x000F;
constexpr ULONG IconMask = 0x00F0;
constexpr ULONG DefaultButtonMask = 0x0F00;

// Carriage returns break lines, alone or before a line feed.
QString BoxText(PCSZ text) {
    QString host = ToHostText(text ? text : "");
    host.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    host.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return host;
}

QWidget* OwnerWidget(HWND owner) {
    Window* w = FromHandle(owner);
    if (!w || w->isDesktop()) return nullptr;
    Window* frame = FrameOf(w);
    QWidget* widget = frame && frame->widget ? frame->widget.data() : w->widget.data();
    return widget ? widget->window() : nullptr;
}

} // namespace

ULONG WinMessageBox(HWND /*hwndParent*/, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption,
                    ULONG /*idWindow*/, ULONG flStyle) {
    if (!InApplication()) {
        SetLastError(PMERR_NOT_INITIALIZED);
        return MBID_ERROR;
    }
    const ButtonSet* set = nullptr;
    for (const ButtonSet& s : ButtonSets)
        if (s.style == (flStyle & ButtonMask)) set = &s;
    if (!set) {
        SetLastError(PMERR_INVALID_PARAMETER);
        return MBID_ERROR;
    }

    QMessageBox box(OwnerWidget(hwndOwner));
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText); // texts from files are never markup
    box.setWindowTitle(ToHostText(pszCaption ? pszCaption : ""));
    box.setText(BoxText(pszText));
    for (const IconRow& row : Icons)
        if (row.style == (flStyle & IconMask)) box.setIcon(row.icon);

    std::vector<std::pair<QAbstractButton*, ULONG>> buttons;
    for (const BoxButton& b : set->buttons) {
        if (b.mbid == 0) continue;
        QAbstractButton* button = b.standard != QMessageBox::NoButton
                                      ? box.addButton(b.standard)
                                      : box.addButton(QString(), QMessageBox::AcceptRole);
        // The host's role and place in the box, with the layer's caption.
        button->setText(HostLayerText(b.caption));
        buttons.emplace_back(button, b.mbid);
    }
    std::size_t defaultIndex = (flStyle & DefaultButtonMask) >> 8;
    if (defaultIndex < buttons.size())
        if (auto* push = qobject_cast<QPushButton*>(buttons[defaultIndex].first))
            box.setDefaultButton(push);
    // Esc and the window's close button answer as the box's only or Cancel button.
    for (const auto& [button, mbid] : buttons)
        if (mbid == MBID_CANCEL || buttons.size() == 1) box.setEscapeButton(button);

    RunModal(box);
    for (const auto& [button, mbid] : buttons)
        if (box.clickedButton() == button) return mbid;
    return buttons.size() == 1 ? buttons.front().second : MBID_CANCEL;
}

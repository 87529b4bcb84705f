// SPDX-License-Identifier: GPL-3.0-or-later
// Pointer resources: resource 1 of the executable is the program icon, built
// into it from data/icons as Qt resources.

#include "platform/pm/window.h"

#include <QIcon>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

#include <array>
#include <iterator>

#include <set>

// Resources of a static library must be registered by name, outside any namespace.
static void InitIconResources() {
    Q_INIT_RESOURCE(numora_icons);
}

namespace {

using namespace numora::pm;

constexpr ULONG ProgramIcon = 1;
constexpr int IconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The program icon's sizes, each decoded the first time it is asked for and
// as PNG only, which the toolkit reads itself: a reader that may guess the
// format loads every image format plugin (jpeg, gif, ico, 212 KB with the jpeg
// library) to ask each whether the file is theirs, and the toolkit's own icon
// engine guesses even for a file it is only told about.
class ProgramIconEngine : public QIconEngine {
  public:
    QIconEngine* clone() const override { return new ProgramIconEngine(*this); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (int size : IconSizes)
            sizes.append(QSize(size, size));
        return sizes;
    }

    // The smallest size that covers the request (the largest when none does),
    // scaled down to it.
    QPixmap pixmap(const QSize& wanted, QIcon::Mode, QIcon::State) override {
        std::size_t i = 0;
        while (i + 1 < std::size(IconSizes) &&
               (IconSizes[i] < wanted.width() || IconSizes[i] < wanted.height()))
            ++i;
        QPixmap& image = decoded_[i];
        if (image.isNull()) {
            QImageReader reader(QStringLiteral(":/numora/icons/numora-%1.png").arg(IconSizes[i]),
                                "png");
            reader.setAutoDetectImageFormat(false); // the named format only
            image = QPixmap::fromImage(reader.read());
        }
        if (image.isNull() || image.size() == wanted) return image;
        return image.scaled(wanted.boundedTo(image.size()), Qt::KeepAspectRatio,
                            Qt::SmoothTransformation);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

  private:
    std::array<QPixmap, std::size(IconSizes)> decoded_;
};

// Handles handed out and not yet released, so that a stale or foreign handle
// is refused instead of freed twice.
std::set<Pointer*>& LivePointers() {
    static std::set<Pointer*> pointers;
    return pointers;
}

BOOL Release(HPOINTER hptr) {
    Pointer* p = PointerFromHandle(hptr);
    if (!p || LivePointers().erase(p) == 0) {
        SetLastError(PMERR_INVALID_PARAMETER);
        return FALSE;
    }
    delete p;
    return TRUE;
}

} // namespace

HPOINTER WinLoadPointer(HWND /*hwndDesktop*/, HMODULE hmod, ULONG idres) {
    // Libraries carry no resources on this host; the executable has only the icon.
    if (hmod || idres != ProgramIcon) {
        SetLastError(PMERR_RESOURCE_NOT_FOUND);
        return nullptr;
    }
    InitIconResources();
    auto* pointer = new Pointer;
    pointer->icon = QIcon(new ProgramIconEngine);
    if (pointer->icon.isNull()) {
        delete pointer;
        SetLastError(PMERR_RESOURCE_NOT_FOUND);
        return nullptr;
    }
    LivePointers().insert(pointer);
    return HandleFromPointer(pointer);
}

BOOL WinDestroyPointer(HPOINTER hptr) {
    return Release(hptr);
}

BOOL WinFreeFileIcon(HPOINTER hptr) {
    return Release(hptr);
}

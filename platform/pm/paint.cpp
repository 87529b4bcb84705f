// SPDX-License-Identifier: GPL-3.0-or-later
// Painting: update regions, presentation spaces and the Gpi calls.
//
// A presentation space from WinBeginPaint draws through a host painter on the window's widget
// during its paint event. One from WinGetPS measures only: the host draws on a widget only while
// it paints it, so drawing there is dropped (and reported as GPI_ERROR).

#include "platform/pm/layer.h"

#include <QGlyphRun>
#include <QPaintEvent>
#include <QPainter>
#include <QRawFont>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace numora::pm {
namespace {

struct PresSpace {
    HWND hwnd = nullptr;
    std::unique_ptr<QPainter> painter; // null: measuring only
    bool fromBeginPaint = false;
    QRegion region; // what the paint may change (host coordinates)
    LONG color = CLR_DEFAULT;
    LONG backColor = CLR_BACKGROUND;
    POINTL position{0, 0};
};

struct PaintState {
    QWidget* widget = nullptr;
    QRegion region;            // what the host asked to repaint, host coordinates
    PresSpace* open = nullptr; // the WinBeginPaint space of this paint
};

std::unordered_map<HWND, PaintState>& Painting() {
    static std::unordered_map<HWND, PaintState> painting;
    return painting;
}

std::unordered_map<HWND, QRegion>& Pending() {
    static std::unordered_map<HWND, QRegion> pending;
    return pending;
}

PresSpace* Space(HPS hps) {
    return reinterpret_cast<PresSpace*>(hps);
}
HPS Handle(PresSpace* ps) {
    return reinterpret_cast<HPS>(ps);
}

Window* WindowOf(const PresSpace* ps) {
    return ps ? FromHandle(ps->hwnd) : nullptr;
}

QFont FontOf(const PresSpace* ps) {
    Window* w = WindowOf(ps);
    return w ? WindowFont(*w) : QFont();
}

QString HostChars(PCSZ s, LONG n) {
    return ToHostText(
        std::string_view(s ? s : "", s ? static_cast<size_t>(std::max<LONG>(n, 0)) : 0));
}

// The font's own glyphs for a text, each placed at its boundary, in one drawing call: a call per
// character would lay out and shape each one on its own, which costs most of a repaint. False
// (nothing drawn) when the font lacks a character, which only the host's fallback fonts show.
// The raw font of the last font drawn with: a window draws all its text in one font.
struct GlyphFont {
    QFont font;
    QRawFont raw;
};
GlyphFont LastGlyphFont;

bool DrawAsGlyphRun(QPainter& painter, const QFont& font, const QString& text,
                    const std::vector<int>& at, QPoint base) {
    GlyphFont& cache = LastGlyphFont;
    if (!cache.raw.isValid() || cache.font != font) {
        cache.raw = QRawFont::fromFont(font);
        cache.font = font;
    }
    if (!cache.raw.isValid()) return false;
    const QList<quint32> glyphs = cache.raw.glyphIndexesForString(text);
    if (glyphs.size() != text.size() || glyphs.contains(0u)) return false;
    QList<QPointF> positions;
    positions.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
        positions.append(QPointF(at[i], 0));
    QGlyphRun run;
    run.setRawFont(cache.raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.drawGlyphRun(base, run);
    return true;
}

} // namespace

void BeginHostPaint(Window& w, QWidget* widget, const QRegion& region) {
    PaintState& p = Painting()[w.hwnd];
    p.widget = widget;
    p.region = region;
    p.open = nullptr;
    Pending().erase(w.hwnd);
}

void EndHostPaint(Window& w) {
    auto it = Painting().find(w.hwnd);
    if (it == Painting().end()) return;
    if (it->second.open) WinEndPaint(Handle(it->second.open));
    Painting().erase(w.hwnd);
}

void AddPendingUpdate(Window& w, const QRegion& hostRegion) {
    Pending()[w.hwnd] += hostRegion;
}

void DropPaintCaches() {
    LastGlyphFont = GlyphFont{}; // its font engine must not outlive the host application
}

} // namespace numora::pm

using namespace numora::pm;

BOOL WinInvalidateRect(HWND hwnd, const RECTL* prcl, BOOL fIncludeChildren) {
    Window* w = FromHandle(hwnd);
    if (!w || w->isDesktop()) return FALSE;
    QRect r = prcl ? ToHost(*w, *prcl) : QRect(0, 0, w->cx, w->cy);
    r = r.intersected(QRect(0, 0, w->cx, w->cy));
    if (r.isEmpty()) return TRUE;
    if (w->widget) {
        AddPendingUpdate(*w, r);
        w->widget->update(r);
    }
    if (fIncludeChildren) {
        for (Window* c : w->children) {
            QRect g = HostGeometry(*c);
            QRect part = r.intersected(g);
            if (part.isEmpty()) continue;
            RECTL childRect = FromHost(*c, part.translated(-g.topLeft()));
            WinInvalidateRect(c->hwnd, &childRect, TRUE);
        }
    }
    return TRUE;
}

BOOL WinValidateRect(HWND hwnd, const RECTL* prcl, BOOL /*fIncludeChildren*/) {
    Window* w = FromHandle(hwnd);
    if (!w) return FALSE;
    auto it = Pending().find(hwnd);
    if (it == Pending().end()) return TRUE;
    if (prcl)
        it->second -= ToHost(*w, *prcl);
    else
        Pending().erase(it);
    return TRUE;
}

BOOL WinQueryUpdateRect(HWND hwnd, PRECTL prcl) {
    Window* w = FromHandle(hwnd);
    if (!w) return FALSE;
    QRegion region;
    if (auto it = Painting().find(hwnd); it != Painting().end())
        region = it->second.region;
    else if (auto p = Pending().find(hwnd); p != Pending().end())
        region = p->second;
    if (prcl) *prcl = region.isEmpty() ? RECTL{0, 0, 0, 0} : FromHost(*w, region.boundingRect());
    return region.isEmpty() ? FALSE : TRUE;
}

BOOL WinUpdateWindow(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    if (!w || !w->widget) return FALSE;
    w->widget->repaint();
    return TRUE;
}

HPS WinBeginPaint(HWND hwnd, HPS hps, PRECTL prclPaint) {
    Window* w = FromHandle(hwnd);
    if (!w) return nullptr;
    auto it = Painting().find(hwnd);
    auto* ps = new PresSpace;
    ps->hwnd = hwnd;
    ps->fromBeginPaint = true;
    if (hps) {
        // A space the caller keeps: start from its colours.
        ps->color = Space(hps)->color;
        ps->backColor = Space(hps)->backColor;
    }
    QRegion region;
    if (it != Painting().end() && !it->second.open && it->second.widget &&
        !it->second.region.isEmpty()) {
        region = it->second.region;
        ps->painter = std::make_unique<QPainter>(it->second.widget);
        ps->painter->setClipRegion(region);
        ps->region = region;
        it->second.open = ps;
        BeginDrawnTexts(*w, region);
    } else if (auto p = Pending().find(hwnd); p != Pending().end()) {
        region = p->second;
    }
    Pending().erase(hwnd);
    if (prclPaint)
        *prclPaint = region.isEmpty() ? RECTL{0, 0, 0, 0} : FromHost(*w, region.boundingRect());
    return Handle(ps);
}

BOOL WinEndPaint(HPS hps) {
    PresSpace* ps = Space(hps);
    if (!ps || !ps->fromBeginPaint) return FALSE;
    if (auto it = Painting().find(ps->hwnd); it != Painting().end() && it->second.open == ps) {
        // The paint is done: what it covered is valid now, so a second WinBeginPaint in the same
        // paint (the default processing after the window's own) draws nothing.
        it->second.open = nullptr;
        it->second.region = QRegion();
    }
    if (ps->painter) {
        ps->painter->end();
        if (Window* w = WindowOf(ps)) EndDrawnTexts(*w);
    }
    delete ps;
    return TRUE;
}

HPS WinGetPS(HWND hwnd) {
    if (!FromHandle(hwnd)) return nullptr;
    auto* ps = new PresSpace;
    ps->hwnd = hwnd;
    return Handle(ps);
}

BOOL WinReleasePS(HPS hps) {
    PresSpace* ps = Space(hps);
    if (!ps || ps->fromBeginPaint) return FALSE;
    delete ps;
    return TRUE;
}

BOOL WinFillRect(HPS hps, const RECTL* prcl, LONG lColor) {
    PresSpace* ps = Space(hps);
    Window* w = WindowOf(ps);
    if (!w || !prcl) return FALSE;
    if (!ps->painter) return FALSE;
    ps->painter->fillRect(ToHost(*w, *prcl), ColorFromIndex(lColor));
    return TRUE;
}

BOOL GpiSetColor(HPS hps, LONG lColor) {
    if (!Space(hps)) return FALSE;
    Space(hps)->color = lColor;
    return TRUE;
}

LONG GpiQueryColor(HPS hps) {
    return Space(hps) ? Space(hps)->color : CLR_ERROR;
}

BOOL GpiSetBackColor(HPS hps, LONG lColor) {
    if (!Space(hps)) return FALSE;
    Space(hps)->backColor = lColor;
    return TRUE;
}

LONG GpiQueryBackColor(HPS hps) {
    return Space(hps) ? Space(hps)->backColor : CLR_ERROR;
}

BOOL GpiMove(HPS hps, const POINTL* pptl) {
    if (!Space(hps) || !pptl) return FALSE;
    Space(hps)->position = *pptl;
    return TRUE;
}

BOOL GpiQueryCurrentPosition(HPS hps, PPOINTL pptl) {
    if (!Space(hps) || !pptl) return FALSE;
    *pptl = Space(hps)->position;
    return TRUE;
}

LONG GpiLine(HPS hps, const POINTL* pptl) {
    PresSpace* ps = Space(hps);
    Window* w = WindowOf(ps);
    if (!w || !pptl) return GPI_ERROR;
    POINTL from = ps->position;
    ps->position = *pptl;
    if (!ps->painter) return GPI_ERROR;
    ps->painter->setPen(ColorFromIndex(ps->color));
    ps->painter->drawLine(ToHost(*w, from), ToHost(*w, *pptl));
    return GPI_OK;
}

LONG GpiBox(HPS hps, LONG lControl, const POINTL* pptl, LONG lHRound, LONG lVRound) {
    PresSpace* ps = Space(hps);
    Window* w = WindowOf(ps);
    if (!w || !pptl || lHRound || lVRound) return GPI_ERROR;
    POINTL a = ps->position, b = *pptl;
    // Both corners belong to the box.
    QRect r(ToHost(*w, POINTL{std::min(a.x, b.x), std::max(a.y, b.y)}),
            ToHost(*w, POINTL{std::max(a.x, b.x), std::min(a.y, b.y)}));
    if (!ps->painter) return GPI_ERROR;
    QColor c = ColorFromIndex(ps->color);
    if (lControl == DRO_FILL || lControl == DRO_OUTLINEFILL) ps->painter->fillRect(r, c);
    if (lControl == DRO_OUTLINE || lControl == DRO_OUTLINEFILL) {
        ps->painter->setPen(c);
        ps->painter->setBrush(Qt::NoBrush);
        ps->painter->drawRect(r.adjusted(0, 0, -1, -1));
    }
    return GPI_OK;
}

BOOL GpiErase(HPS hps) {
    PresSpace* ps = Space(hps);
    Window* w = WindowOf(ps);
    if (!w || !ps->painter) return FALSE;
    ps->painter->fillRect(QRect(0, 0, w->cx, w->cy), ColorFromIndex(SYSCLR_WINDOW));
    return TRUE;
}

LONG GpiRectVisible(HPS hps, const RECTL* prclRectangle) {
    PresSpace* ps = Space(hps);
    Window* w = WindowOf(ps);
    if (!w || !prclRectangle) return RVIS_ERROR;
    const QRect r = ToHost(*w, *prclRectangle);
    if (!ps->painter || r.isEmpty() || !ps->region.intersects(r)) return RVIS_INVISIBLE;
    return QRegion(r).subtracted(ps->region).isEmpty() ? RVIS_VISIBLE : RVIS_PARTIAL;
}

LONG GpiCharStringAt(HPS hps, const POINTL* pptl, LONG lCount, PCSZ pchString) {
    PresSpace* ps = Space(hps);
    if (!ps || !pptl) return GPI_ERROR;
    ps->position = *pptl;
    return GpiCharString(hps, lCount, pchString);
}

LONG GpiCharString(HPS hps, LONG lCount, PCSZ pchString) {
    PresSpace* ps = Space(hps);
    Window* w = WindowOf(ps);
    if (!w || lCount < 0 || (lCount > 0 && !pchString)) return GPI_ERROR;
    QFont font = FontOf(ps);
    QString text = HostChars(pchString, lCount);
    std::vector<int> at = CharBoundaries(font, text);
    POINTL start = ps->position;
    ps->position = POINTL{start.x + at.back(), start.y};
    if (!ps->painter) return GPI_ERROR;
    ps->painter->setFont(font);
    ps->painter->setPen(ColorFromIndex(ps->color));
    // The baseline lies on the lower edge of row start.y; each character at its own boundary,
    // so that what is drawn is exactly what GpiQueryCharStringPosAt reports.
    const QPoint base = ToHost(*w, start) + QPoint(0, 1);
    // A text wholly outside what the paint may change is not drawn (the host would clip every
    // pixel of it); a margin of a line height takes in overhangs of italic and wide glyphs.
    const QFontMetricsF& fm = FontMetrics(font);
    const int margin = static_cast<int>(std::ceil(fm.height()));
    const QRect ink(base.x() - margin, base.y() - static_cast<int>(std::ceil(fm.ascent())) - margin,
                    at.back() + 2 * margin,
                    static_cast<int>(std::ceil(fm.ascent() + fm.descent())) + 2 * margin);
    if (!ps->region.intersects(ink)) return GPI_OK;
    // What a screen reader reads of the paint; kept as the text stands, so that
    // a later paint of the same place replaces it.
    const QRect box(base.x(), base.y() - static_cast<int>(std::ceil(fm.ascent())), at.back(),
                    static_cast<int>(std::ceil(fm.ascent() + fm.descent())));
    if (ps->region.intersects(box)) NoteDrawnText(*w, text, box);
    if (!DrawAsGlyphRun(*ps->painter, font, text, at, base)) {
        for (qsizetype i = 0; i < text.size(); ++i)
            ps->painter->drawText(QPoint(base.x() + at[i], base.y()), QString(text.at(i)));
    }
    return GPI_OK;
}

BOOL GpiQueryCharStringPosAt(HPS hps, const POINTL* pptlStart, ULONG flOptions, LONG lCount,
                             PCSZ pchString, const LONG* alXincrements, PPOINTL aptlPositions) {
    PresSpace* ps = Space(hps);
    if (!ps || !pptlStart || lCount < 0 || !aptlPositions || (lCount > 0 && !pchString))
        return FALSE;
    std::vector<int> at;
    if ((flOptions & CHS_VECTOR) && alXincrements) {
        at.push_back(0);
        for (LONG i = 0; i < lCount; ++i)
            at.push_back(at.back() + alXincrements[i]);
    } else {
        at = CharBoundaries(FontOf(ps), HostChars(pchString, lCount));
    }
    for (LONG i = 0; i <= lCount; ++i)
        aptlPositions[i] = POINTL{pptlStart->x + at[i], pptlStart->y};
    return TRUE;
}

BOOL GpiQueryTextBox(HPS hps, LONG lCount1, PCSZ pchString, LONG lCount2, PPOINTL aptlPoints) {
    PresSpace* ps = Space(hps);
    if (!ps || lCount1 < 0 || lCount2 < 0 || lCount2 > TXTBOX_COUNT || !aptlPoints) return FALSE;
    QFont font = FontOf(ps);
    QFontMetrics fm(font);
    const LONG width = CharBoundaries(font, HostChars(pchString, lCount1)).back();
    const LONG ascent = fm.ascent(), descent = fm.descent();
    const POINTL box[TXTBOX_COUNT] = {
        {0, ascent},       // TXTBOX_TOPLEFT
        {0, -descent},     // TXTBOX_BOTTOMLEFT
        {width, ascent},   // TXTBOX_TOPRIGHT
        {width, -descent}, // TXTBOX_BOTTOMRIGHT
        {width, 0},        // TXTBOX_CONCAT
    };
    std::copy(box, box + lCount2, aptlPoints);
    return TRUE;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Presentation parameters, fonts and colours.
//
// The font parameter is "points.face"; the API's face names stand for the host's standard
// fonts. A window without its own value uses its owner's (or, without an owner, its parent's),
// and a change reaches every window that inherits it.

#include "platform/pm/layer.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>

namespace numora::pm {
namespace {

// Turns presentation parameters into host fonts and colours, and keeps windows in step when one
// changes. A lookup starts at a window and climbs through Source until a window holds the id;
// WindowFont, WinQueryPresParam and Announce all depend on that same chain. Font strings are
// parsed once and then served from a cache tied to the application font, while character advances
// are cached for one font at a time. Colour indices are resolved against the current palette at
// each request. Setting or removing a parameter first updates the window's own map and then
// announces the change, as the announcement reads the new state.
enum class HostFace { Monospace, Default, Sans, Serif };

struct FaceAlias {
    const char* face;
    HostFace host;
};

// Matched without regard to case and before the host's own families, so "courier" gives the fixed
// font even where the host has a family of that name.
constexpr FaceAlias FaceAliases[] = {
    {"System VIO", HostFace::Monospace},
    {"System Proportional", HostFace::Default},
    {"Helv", HostFace::Sans},
    {"Tms Rmn", HostFace::Serif},
    {"Courier", HostFace::Monospace},
    {"System Monospaced", HostFace::Monospace},
};

// The host's fixed font, unless the font configuration hands out one that is not fixed
// pitch (some "Sans Mono" families carry no spacing entry): then the first family that is.
QFont FixedPitchFont() {
    // Chosen on the first call and kept for the life of the process, since the search may walk
    // every installed family. DropFontCaches does not reset it.
    static const QString family = [] {
        const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        if (QFontInfo(fixed).fixedPitch()) return QFontInfo(fixed).family();
        for (const char* known :
             {"DejaVu Sans Mono", "Liberation Mono", "Noto Mono", "Nimbus Mono PS"})
            if (QFontDatabase::isFixedPitch(QString::fromLatin1(known)))
                return QString::fromLatin1(known);
        for (const QString& any : QFontDatabase::families())
            if (QFontDatabase::isFixedPitch(any)) return any;
        // With no fixed-pitch family found, the configured font is used even though its characters
        // vary in width.
        return QFontInfo(fixed).family();
    }();
    return QFont(family);
}

QFont HostFont(HostFace face) {
    switch (face) {
    case HostFace::Monospace:
        return FixedPitchFont();
    case HostFace::Default:
        return QApplication::font();
    case HostFace::Sans: {
        // The generic name and style hint let the host pick a match; QFontInfo then yields the
        // family really used, so the returned font carries a concrete name.
        QFont f("Sans Serif");
        f.setStyleHint(QFont::SansSerif);
        return QFont(QFontInfo(f).family());
    }
    case HostFace::Serif: {
        QFont f("Serif");
        f.setStyleHint(QFont::Serif);
        return QFont(QFontInfo(f).family());
    }
    }
    return QApplication::font();
}

// The window whose value a window inherits.
Window* Source(const Window& w) {
    // An owner takes precedence over a parent. The desktop is never a source, so a chain ends at
    // null and the caller falls back to its default.
    if (w.owner) return w.owner;
    if (w.parent && !w.parent->isDesktop()) return w.parent;
    return nullptr;
}

// The window whose value of id applies to w (w itself, an owner above it, or null).
Window* Holder(Window* w, ULONG id, bool inherit) {
    // The limit of 64 steps ends the walk if the chain is circular. Without inherit only w itself
    // is examined.
    for (int guard = 0; w && guard < 64; ++guard, w = Source(*w)) {
        if (w->presParams.count(id)) return w;
        if (!inherit) break;
    }
    return nullptr;
}

} // namespace

namespace {

// Splits the value at its first dot, then peels attributes off the end. "10.Helv.Bold" gives 10
// points and "Helv.Bold"; the last part sets bold and is cut, leaving "Helv", which the alias
// table maps to the sans font.
QFont ParseFontPresParam(std::string_view value) {
    size_t dot = value.find('.');
    int points = 0;
    for (size_t i = 0; i < dot && i < value.size(); ++i) {
        if (value[i] < '0' || value[i] > '9') {
            // One character that is not a digit voids the whole size, so "1x.Helv" keeps the
            // font's default size instead of becoming 1 point.
            points = 0;
            break;
        }
        // Capping at each digit keeps a long run of digits from overflowing the int.
        points = std::min(points * 10 + (value[i] - '0'), 999);
    }
    std::string face(dot == std::string_view::npos ? std::string_view{} : value.substr(dot + 1));
    bool bold = false, italic = false;
    for (;;) {
        // Attributes may come in either order. The first unknown suffix stops the loop, so a face
        // name that contains dots keeps them.
        size_t last = face.rfind('.');
        if (last == std::string::npos) break;
        std::string attr = face.substr(last + 1);
        if (attr == "Bold")
            bold = true;
        else if (attr == "Italic")
            italic = true;
        else
            break;
        face.erase(last);
    }
    QFont font;
    const FaceAlias* alias = nullptr;
    for (const FaceAlias& a : FaceAliases)
        if (QString::compare(QString::fromLatin1(a.face), QString::fromStdString(face),
                             Qt::CaseInsensitive) == 0)
            alias = &a;
    if (alias) {
        font = HostFont(alias->host);
    } else {
        QString family = ToHostText(face);
        // A face that is neither an alias nor installed falls back to the fixed font.
        font = QFontDatabase::hasFamily(family) ? QFont(family) : HostFont(HostFace::Monospace);
    }
    if (points > 0) font.setPointSize(points);
    font.setBold(bold);
    font.setItalic(italic);
    // CharBoundaries adds up single advances; kerning would shift pairs of characters and drawn
    // text would no longer meet those sums.
    font.setKerning(false);
    return font;
}

// Fonts of the values seen, as every paint and measurement asks for its window's font again. They
// hang on the host's default font (the aliases), so a change of it empties the cache.
struct FontCache {
    QFont applicationFont;
    // The transparent comparator lets find take a string_view without building a string for each
    // lookup.
    std::map<std::string, QFont, std::less<>> fonts;
};

FontCache& Fonts() {
    static FontCache cache;
    return cache;
}

// The advances of the characters of one font, the one measured last: a window measures all its
// text in one font.
struct AdvanceCache {
    QFont font;
    std::unique_ptr<QFontMetricsF> metrics;
    std::unordered_map<char16_t, double> advances;
};

AdvanceCache& Advances() {
    static AdvanceCache cache;
    return cache;
}

} // namespace

// Returns a copy, so a caller's font survives a later clearing of the cache. The application font
// is compared first, because cached aliases and default sizes were derived from the old one.
QFont FontFromPresParam(std::string_view value) {
    FontCache& cache = Fonts();
    const QFont application = QApplication::instance() ? QApplication::font() : QFont();
    if (cache.applicationFont != application) {
        cache.fonts.clear();
        cache.applicationFont = application;
    }
    if (auto it = cache.fonts.find(value); it != cache.fonts.end()) return it->second;
    if (cache.fonts.size() >= 64) cache.fonts.clear(); // values come from the user: keep it small
    return cache.fonts.emplace(std::string(value), ParseFontPresParam(value)).first->second;
}

// Also frees the metrics object, so a reference obtained from FontMetrics must not be used after
// this call. Both caches refill on the next request.
void DropFontCaches() {
    Fonts() = FontCache{};
    Advances() = AdvanceCache{};
}

// Strips attributes by the same rule as ParseFontPresParam and must stay in step with it. The name
// comes back as written, so "10.Helv.Bold" gives "Helv" and not the host family behind it.
std::string FontPresParamFace(std::string_view value) {
    const size_t dot = value.find('.');
    if (dot == std::string_view::npos) return {};
    std::string face(value.substr(dot + 1));
    for (size_t last; (last = face.rfind('.')) != std::string::npos;) {
        std::string_view attr = std::string_view(face).substr(last + 1);
        if (attr != "Bold" && attr != "Italic") break;
        face.erase(last);
    }
    return face;
}

// Looks for the family's named style that best fits the font's weight and slant. Styles that
// differ in bold or italic are skipped. The weight gap counts double and a slant mismatch adds
// one, so slant only decides between equal weights: at the same weight, an italic scores 0 and an
// oblique 1 when italic is wanted. Without a match the style name is left alone.
QFont WithHostStyleName(const QFont& font) {
    const QString family = QFontInfo(font).family();
    // A font sized in pixels reports -1 points; the lower bound keeps the size asked for valid.
    const int points = std::max(1, static_cast<int>(std::lround(font.pointSizeF())));
    QString best;
    int bestDistance = 0;
    for (const QString& style : QFontDatabase::styles(family)) {
        const QFont candidate = QFontDatabase::font(family, style, points);
        if (candidate.bold() != font.bold() || candidate.italic() != font.italic()) continue;
        // The nearest weight, and a true italic before an oblique when italic is asked for.
        int distance = std::abs(candidate.weight() - font.weight()) * 2 +
                       (candidate.style() == font.style() ? 0 : 1);
        if (best.isEmpty() || distance < bestDistance) {
            best = style;
            bestDistance = distance;
        }
    }
    QFont styled = font;
    styled.setFamily(family);
    if (!best.isEmpty()) styled.setStyleName(best);
    return styled;
}

// Compares resolved families, so a generic name equals the family it stands for. Sizes are rounded
// as in PresParamFromFont: 9.6 and 10.4 points both count as 10.
bool SameFont(const QFont& a, const QFont& b) {
    return QFontInfo(a).family() == QFontInfo(b).family() &&
           std::lround(a.pointSizeF()) == std::lround(b.pointSizeF()) && a.bold() == b.bold() &&
           a.italic() == b.italic();
}

// Builds the form that ParseFontPresParam reads: 12 points, bold and italic with face "Helv" gives
// "12.Helv.Bold.Italic". A given face replaces the host family, which preserves alias names. Fonts
// without a point size are written as 10.
std::string PresParamFromFont(const QFont& font, std::string_view face) {
    int points = static_cast<int>(std::lround(font.pointSizeF() > 0 ? font.pointSizeF() : 10));
    std::string value = std::to_string(points) + "." +
                        (face.empty() ? FromHostText(font.family()) : std::string(face));
    if (font.bold()) value += ".Bold";
    if (font.italic()) value += ".Italic";
    return value;
}

QFont WindowFont(const Window& w) {
    Window* holder = Holder(const_cast<Window*>(&w), PP_FONTNAMESIZE, true);
    // Holder has already found the key, so operator[] inserts nothing despite the const_cast.
    if (holder) return FontFromPresParam(holder->presParams[PP_FONTNAMESIZE]);
    QFont f = QApplication::font();
    f.setKerning(false);
    return f;
}

namespace {

AdvanceCache& AdvancesOf(const QFont& font) {
    AdvanceCache& cache = Advances();
    // Asking for another font discards all advances, as they are keyed by character alone.
    // Alternating between two fonts therefore measures afresh each time.
    if (!cache.metrics || cache.font != font) {
        cache.font = font;
        cache.metrics = std::make_unique<QFontMetricsF>(font);
        cache.advances.clear();
    }
    return cache;
}

} // namespace

// The reference lives in the shared cache and stays valid only until another font is measured or
// DropFontCaches runs.
const QFontMetricsF& FontMetrics(const QFont& font) {
    return *AdvancesOf(font).metrics;
}

// Gives one more entry than the text has UTF-16 units: entry i is the left edge of unit i and the
// last is the full width. Empty text gives just 0.
std::vector<int> CharBoundaries(const QFont& font, const QString& text) {
    AdvanceCache& cache = AdvancesOf(font);
    std::vector<int> at;
    at.reserve(text.size() + 1);
    at.push_back(0);
    double x = 0;
    for (QChar c : text) {
        auto [it, added] = cache.advances.try_emplace(c.unicode(), 0.0);
        if (added) it->second = cache.metrics->horizontalAdvance(c);
        // The sum stays fractional and only each edge is rounded, so errors do not build up: three
        // advances of 7.4 give 7, 15 and 22, where rounding each advance would end at 21.
        x += it->second;
        at.push_back(static_cast<int>(std::lround(x)));
    }
    return at;
}

// ---- Colours.

namespace {

struct FixedColor {
    LONG index;
    QRgb rgb;
};

// These do not follow the palette. CLR_NEUTRAL stays black here, while CLR_BLACK turns into the
// palette's text colour on a dark palette.
constexpr FixedColor FixedColors[] = {
    {CLR_BLUE, 0x0000FF},     {CLR_RED, 0xFF0000},      {CLR_PINK, 0xFF00FF},
    {CLR_GREEN, 0x00FF00},    {CLR_CYAN, 0x00FFFF},     {CLR_YELLOW, 0xFFFF00},
    {CLR_NEUTRAL, 0x000000},  {CLR_DARKGRAY, 0x808080}, {CLR_DARKBLUE, 0x000080},
    {CLR_DARKRED, 0x800000},  {CLR_DARKPINK, 0x800080}, {CLR_DARKGREEN, 0x008000},
    {CLR_DARKCYAN, 0x008080}, {CLR_BROWN, 0x808000},    {CLR_PALEGRAY, 0xCCCCCC},
};

struct SystemColor {
    LONG index;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

constexpr SystemColor SystemColors[] = {
    {SYSCLR_WINDOW, QPalette::Active, QPalette::Base},
    {SYSCLR_WINDOWTEXT, QPalette::Active, QPalette::Text},
    {SYSCLR_WINDOWFRAME, QPalette::Active, QPalette::Dark},
    {SYSCLR_BACKGROUND, QPalette::Active, QPalette::Window},
    {SYSCLR_ACTIVETITLE, QPalette::Active, QPalette::Highlight},
    {SYSCLR_INACTIVETITLE, QPalette::Active, QPalette::Mid},
    {SYSCLR_ACTIVETITLETEXT, QPalette::Active, QPalette::HighlightedText},
    {SYSCLR_APPWORKSPACE, QPalette::Active, QPalette::Window},
    {SYSCLR_INACTIVETITLETEXT, QPalette::Active, QPalette::WindowText},
    {SYSCLR_ACTIVEBORDER, QPalette::Active, QPalette::Mid},
    {SYSCLR_INACTIVEBORDER, QPalette::Active, QPalette::Midlight},
    {SYSCLR_MENU, QPalette::Active, QPalette::Window},
    {SYSCLR_MENUTEXT, QPalette::Active, QPalette::WindowText},
    {SYSCLR_BUTTONLIGHT, QPalette::Active, QPalette::Light},
    {SYSCLR_BUTTONMIDDLE, QPalette::Active, QPalette::Button},
    {SYSCLR_BUTTONDARK, QPalette::Active, QPalette::Dark},
    {SYSCLR_BUTTONDEFAULT, QPalette::Active, QPalette::Shadow},
    {SYSCLR_SHADOW, QPalette::Active, QPalette::Shadow},
    {SYSCLR_DIALOGBACKGROUND, QPalette::Active, QPalette::Window},
    {SYSCLR_ENTRYFIELD, QPalette::Active, QPalette::Base},
    {SYSCLR_HELPBACKGROUND, QPalette::Active, QPalette::ToolTipBase},
    {SYSCLR_HELPTEXT, QPalette::Active, QPalette::ToolTipText},
    {SYSCLR_HILITEFOREGROUND, QPalette::Active, QPalette::HighlightedText},
    {SYSCLR_HILITEBACKGROUND, QPalette::Active, QPalette::Highlight},
};

} // namespace

// Relative luminance from 0 for black to 1 for white. Each channel is made linear before
// weighting, since stored values are not proportional to light.
double Luminance(const QColor& c) {
    auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// The order of the arguments does not matter. Results run from 1 for equal luminance to 21 for
// black on white, (1 + 0.05) / (0 + 0.05).
double Contrast(const QColor& a, const QColor& b) {
    double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

namespace {

// Moves a background away from the text colour until the text is readable on it.
QColor Readable(QColor background, const QColor& text) {
    const QColor away = Luminance(text) > 0.5 ? QColor(Qt::black) : QColor(Qt::white);
    // Each step goes a fifth of the way to black or white. Under white text, grey 200 becomes 160,
    // 128 and then 102, where contrast first passes 4.5. The step limit is needed because text of
    // middling luminance may not reach 4.5 even against pure white.
    for (int step = 0; step < 20 && Contrast(background, text) < 4.5; ++step) {
        background = QColor((background.red() * 4 + away.red()) / 5,
                            (background.green() * 4 + away.green()) / 5,
                            (background.blue() * 4 + away.blue()) / 5);
    }
    return background;
}

bool DarkPalette(const QPalette& p) {
    return p.color(QPalette::Window).lightness() < 128;
}

} // namespace

// Special cases come first, then the two tables, and only then is a value of zero or more taken as
// 0xRRGGBB. A number that matches an index is therefore never read as RGB. Unknown negative values
// get the window text colour.
QColor ColorFromIndex(LONG clr) {
    const QPalette p = QApplication::instance() ? QApplication::palette() : QPalette();
    const bool dark = DarkPalette(p);
    switch (clr) {
    case CLR_BLACK:
        // Black text stays readable on a dark workspace: it takes the palette's text colour.
        return dark ? p.color(QPalette::WindowText) : QColor(Qt::black);
    case CLR_WHITE:
        // The counterpart of CLR_BLACK: both swap together on a dark palette, so text and
        // background stay apart.
        return dark ? p.color(QPalette::Window) : QColor(Qt::white);
    case CLR_DEFAULT:
        return p.color(QPalette::WindowText);
    case CLR_BACKGROUND:
        return p.color(QPalette::Window);
    case SYSCLR_HILITEBACKGROUND:
    case SYSCLR_APPWORKSPACE: {
        // The text drawn on both is CLR_BLACK. Kept for the palette, as every paint asks.
        static qint64 palette = 0;
        static QColor highlight, workspace;
        // The key changes with the palette, which refreshes both colours together. The validity
        // test covers the first call, when nothing has been computed.
        if (palette != p.cacheKey() || !highlight.isValid()) {
            const QColor text = ColorFromIndex(CLR_BLACK);
            highlight = Readable(p.color(QPalette::Highlight), text);
            workspace = Readable(p.color(QPalette::Window), text);
            palette = p.cacheKey();
        }
        return clr == SYSCLR_HILITEBACKGROUND ? highlight : workspace;
    }
    default:
        break;
    }
    for (const FixedColor& f : FixedColors)
        if (f.index == clr) return QColor(f.rgb);
    for (const SystemColor& s : SystemColors)
        if (s.index == clr) return p.color(s.group, s.role);
    if (clr >= 0) return QColor(static_cast<QRgb>(clr & 0xFFFFFF)); // an RGB value
    return p.color(QPalette::WindowText);
}

} // namespace numora::pm

using namespace numora::pm;

LONG WinQuerySysColor(HWND /*hwndDesktop*/, LONG clr, LONG /*lReserved*/) {
    // Masking drops the opaque alpha byte, so 0xFF808080 becomes 0x808080. The result is not
    // negative, as ColorFromIndex expects of an RGB value.
    return static_cast<LONG>(ColorFromIndex(clr).rgb() & 0xFFFFFF);
}

namespace {

// Gives the changed value to the widgets and tells the window and every window that inherits it.
void Announce(Window& changed, ULONG id) {
    std::vector<HWND> told;
    told.push_back(changed.hwnd);
    for (Window* w : AllWindows()) {
        if (w == &changed || w->presParams.count(id)) continue;
        // It inherits the change when the changed window is the first on its chain with a value.
        for (Window* s = Source(*w); s; s = Source(*s)) {
            // Tested before the value check, so it also works after a removal, when the changed
            // window no longer holds the id. If B has its own value and C inherits from B, a
            // change in B's owner stops at B and C is not told.
            if (s == &changed) {
                told.push_back(w->hwnd);
                break;
            }
            if (s->presParams.count(id)) break;
        }
    }
    // All widgets get their fonts before the first message goes out, so a handler that measures
    // another window's widget finds the new font there.
    for (HWND h : told)
        if (Window* w = FromHandle(h); w && w->widget && id == PP_FONTNAMESIZE)
            w->widget->setFont(WindowFont(*w));
    for (HWND h : told)
        if (FromHandle(h)) WinSendMsg(h, WM_PRESPARAMCHANGED, MPFROMLONG(id), nullptr);
}

} // namespace

BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG cbParam, PVOID pbParam) {
    Window* w = FromHandle(hwnd);
    if (!w || w->isDesktop() || (cbParam && !pbParam)) return FALSE;
    std::string value(static_cast<const char*>(pbParam), cbParam);
    // Font values are stored without their terminator, which WinQueryPresParam adds again: the 8
    // bytes of "10.Helv" with its zero are kept as 7. Other ids keep every byte, zeros included.
    if (id == PP_FONTNAMESIZE) value = value.substr(0, value.find('\0'));
    w->presParams[id] = value;
    Announce(*w, id);
    return TRUE;
}

// Returns the number of bytes copied, or 0 with *pulId at 0 when neither id is found. At one
// window id1 wins over id2, but a nearer window's id2 wins over its owner's id1. An id of 0 is
// skipped, so a caller can ask for just one.
ULONG WinQueryPresParam(HWND hwnd, ULONG id1, ULONG id2, PULONG pulId, ULONG cbBuf, PVOID pbBuf,
                        ULONG fs) {
    Window* w = FromHandle(hwnd);
    if (pulId) *pulId = 0;
    if (!w) return 0;
    const bool inherit = !(fs & QPF_NOINHERIT);
    // Each window on the chain is asked for both ids before its owner is.
    for (Window* at = w; at; at = inherit ? Source(*at) : nullptr) {
        for (ULONG id : {id1, id2}) {
            if (!id) continue;
            auto it = at->presParams.find(id);
            if (it == at->presParams.end()) continue;
            std::string value = it->second;
            if (id == PP_FONTNAMESIZE) value.push_back('\0');
            // A short buffer truncates the value: with 4 bytes, "10.Helv" comes back as "10.H"
            // without a terminator.
            ULONG n = std::min<ULONG>(cbBuf, static_cast<ULONG>(value.size()));
            if (pbBuf && n) std::memcpy(pbBuf, value.data(), n);
            if (pulId) *pulId = id;
            return n;
        }
        if (!inherit) break;
    }
    return 0;
}

BOOL WinRemovePresParam(HWND hwnd, ULONG id) {
    Window* w = FromHandle(hwnd);
    // Only a value set on the window itself can be removed; an inherited one gives FALSE and no
    // message. After a removal the window and its heirs take the next value up the chain, or the
    // default.
    if (!w || !w->presParams.erase(id)) return FALSE;
    Announce(*w, id);
    return TRUE;
}

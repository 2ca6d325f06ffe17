// Where the chart's pixels meet the screen's device pixels on a scaled screen
// (1.25, 1.3, 1.5, 2 device pixels a point...). One rule serves both ways: a
// device pixel shows the chart pixel whose point owns it on the window's grid,
// and the pointer picks the chart pixel that the device pixel under it shows.
//
// The grid is Qt's own: the backing store paints and flushes a region of the
// window by mapping it with QTransform::map(QRegion), which gives point p the
// device pixels from p × scale, rounded half up, to the next point's. The rule
// asks that mapping rather than redoing it, so that a partial update of a
// chart column repaints every device pixel that the column shows.
//
// The pointer comes from the windowing system in device pixels of its own,
// which Qt divides by the window's device pixel ratio:
//  - X11 reports whole device pixels of the window;
//  - a Wayland compositor reports surface positions in 1/256 of a point,
//    truncated (sway 1.10) or to the nearest (sway 1.12), and places the
//    surface on the output's whole device pixels, its corner rounded half
//    up, so the position it reports for a pointer on a whole device pixel of
//    the output lies less than half a device pixel from a whole device pixel
//    of the window, a half above it at most, give or take that 1/256 of a
//    point.
// Both come back as the whole device pixel nearest the reported position, a
// half, or up to 1/256 of a point past it, going to the lower one: where the
// window lies on whole device pixels, the pixel nearest the pointer, on which
// kwin draws the cursor's tip, wherever in a pixel the pointer is. kwin (6.3)
// may place a window's corner between device pixels (546.8 points at 1.25:
// device 683.5), draws it from that corner rounded, and reports the pointer
// from the corner itself; no client is told where its surface lies, so there
// a pick may be the pixel beside the cursor's tip, on the side of kwin's
// rounding, and no rule can do better.
//
// Where Qt draws the window's title bar itself (Wayland without server-side
// decorations, as on GNOME), the surface holds the decoration's margins
// around the window: Qt reports the pointer at the surface's position less
// the margins in points, while the backing store paints the window from the
// margins times the ratio rounded to whole device pixels (QMargins * qreal).
// At a fractional ratio the two differ by up to half a device pixel, which
// adds to the corner's half: the pointer is taken back to the surface's
// device pixels and then into the window's.
#pragma once

#include <QGuiApplication>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QTransform>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <vector>

namespace solmarin {

// First device pixel of point Point of the window, for a surface of Echelle
// device pixels a point, as Qt maps a region of that point.
inline int PremierPixelDuPoint(int Point, double Echelle) {
    // At one device pixel a point the transform is the identity, which Qt
    // applies to a region by leaving it as it is: the point is its pixel. The
    // chart's grid asks this of every one of its points on its first paint.
    if (Echelle == 1.0) return Point;
    return QTransform::fromScale(Echelle, Echelle)
        .map(QRegion(Point, 0, 1, 1))
        .boundingRect()
        .left();
}

// Chart pixel (column or row) shown at device pixel Pixel of the window, for a
// chart whose first pixel is point Origine of the window, painted at Echelle
// device pixels a point. Each chart pixel covers the whole device pixels that
// the window's grid gives its point.
inline int PixelDuGraph(int Pixel, int Origine, double Echelle) {
    int point = static_cast<int>(std::floor((Pixel + 0.5) / Echelle));
    // The division finds the point; the grid's rounding settles the edges.
    while (PremierPixelDuPoint(point, Echelle) > Pixel)
        --point;
    while (PremierPixelDuPoint(point + 1, Echelle) <= Pixel)
        ++point;
    return point - Origine;
}

// The device pixels that the Nombre points from point Origine of the window
// cover, for a surface of Echelle device pixels a point, as Nombre + 1 edges
// counted from the first point's first device pixel: point Origine + i covers
// edges[i] .. edges[i + 1] - 1. PixelDuGraph's grid, asked of Qt once for a
// whole chart.
inline std::vector<int> BordsDesPoints(int Origine, int Nombre, double Echelle) {
    std::vector<int> bords(static_cast<size_t>(Nombre) + 1);
    const int premier = PremierPixelDuPoint(Origine, Echelle);
    for (int i = 0; i <= Nombre; ++i)
        bords[static_cast<size_t>(i)] = PremierPixelDuPoint(Origine + i, Echelle) - premier;
    return bords;
}

// Device pixel at which Qt starts painting the window in its surface, on one
// axis, for a margin of Marge points before it: the margin times the ratio,
// rounded (QMargins * qreal).
inline int MargeDePeinture(int Marge, double Echelle) {
    return qRound(Marge * Echelle);
}

// Device pixel of the window under the pointer, from the pointer's position
// in points of the window, the margin in points that the surface holds
// before the window on that axis (MargeDeLaSurface) and the scale by which
// Qt divided the windowing system's position: the nearest whole device pixel
// of the surface, a half going down, less the margin's device pixels.
inline int PixelDuPointeur(double Position, int Marge, double Echelle) {
    // Wayland's step: a compositor that rounds to the nearest step may report
    // a pointer half a device pixel into the window's pixel up to half a step
    // past it.
    constexpr double pas = 1.0 / 256;
    return static_cast<int>(std::ceil((Position + Marge) * Echelle - 0.5 - pas * Echelle)) -
           MargeDePeinture(Marge, Echelle);
}

// The margins in points that the window's surface holds before the window,
// left and top: the title bar and border Qt draws into the surface itself on
// Wayland. Elsewhere the window is its own surface (X11 draws the frame
// around it in a window of its own).
inline QPoint MargeDeLaSurface(const QWidget& Widget) {
    const QWindow* fenetre = Widget.window()->windowHandle();
    if (fenetre == nullptr || !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return {};
    const QMargins marges = fenetre->frameMargins();
    return {marges.left(), marges.top()};
}

// Points by which a partial update of the window must reach past the points
// that changed on each side, for the screen to show every device pixel that
// was painted. Qt paints a point on the window's grid, moved by the
// surface's margin times the ratio rounded to whole device pixels
// (MargeDePeinture), but tells the compositor which device pixels changed on
// the surface's own grid: from the margin plus the region's first point,
// times the ratio, rounded down, as wide as the region times the ratio,
// rounded up. At a fractional ratio that may leave out the last device pixel
// of a point (at 1.5 behind Qt's own title bar, or at 1.739 without one),
// and a compositor that copies only the changed region, as mutter does,
// keeps showing the old one there. Where Qt paints at a ratio it keeps to
// 1/65536 (Qt 6.4: 1.3 paints at 1.299988) but flushes at the screen's own,
// the two grids may put a point's edge a device pixel apart too. One point
// more on each side covers either; the neighbours repainted show the same as
// before.
inline int DebordDesMisesAJour(double EchelleFenetre, double EchellePeinture) {
    return EchelleFenetre != std::round(EchelleFenetre) || EchelleFenetre != EchellePeinture ? 1
                                                                                             : 0;
}

// The ratio by which Qt divides the windowing system's positions for the
// window of Widget, exact; the widget's own ratio as a paint device is kept to
// 1/65536 by Qt 6.4 (1.3 paints at 1.299988). Before the window exists, the
// widget's own.
inline qreal EchelleDeLaFenetre(const QWidget& Widget) {
    const QWindow* fenetre = Widget.window()->windowHandle();
    return fenetre != nullptr ? fenetre->devicePixelRatio() : Widget.devicePixelRatioF();
}

// The one scale at which the chart's pixels are laid out on device pixels,
// for the paint and for the pointer alike, from a device's ratio Echelle (a
// painter's, a paint device's) and the window's exact ratio Fenetre
// (EchelleDeLaFenetre): the window's wherever Echelle is the window's kept to
// 1/65536, as Qt 6.4 keeps a paint device's (1.1 reads 1.099991, 1.3
// 1.299988). The two grids part at every point whose edge falls on half a
// device pixel (at 1.1 and 1.3, points 5, 15, 25...), where the paint and the
// pick would take columns a device pixel apart. On another device (a grab at
// another ratio), Echelle itself.
inline double EchelleDuGraph(double Echelle, double Fenetre) {
    return std::abs(Echelle - Fenetre) <= 1.0 / 65536 ? Fenetre : Echelle;
}

}  // namespace solmarin

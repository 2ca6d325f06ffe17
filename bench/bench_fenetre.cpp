// The window's paths, without the screen: one Calculer (read the inputs,
// compute the day, write the results, compute and plot the year), one slider
// step (the same, reached through the field and slider handlers) and one move
// of a drag on the chart (erase and redraw the marker, compute one day, write
// the date and the four results); and the chart's paint at several scales,
// whole and as a move repaints it. The chart's paths at each scale stand
// beside their floors: the memset or the copy of the device pixels they show,
// and the year table; the chart's update also beside a memset and a copy.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QSlider>
#include <QTransform>
#include <cmath>
#include <cstring>

#include "app/ImageGraph.h"
#include "app/TForm1.h"
#include "chart/Annee.h"
#include "chart/Toile.h"
#include "solar/Pi.h"

namespace solmarin {
namespace {

// A window that is never shown: the handlers run as they do on screen, and
// update() on a hidden widget schedules no repaint.
void Prepare(TForm1& Form1) {
    Form1.RemplaceBoiteMessage([](const QString&) {});
    Form1.edDat->setText(QStringLiteral("21/06/2024"));
    Form1.edLat->setText(QStringLiteral("45.3"));
}

void BM_CalculerClick(benchmark::State& state) {
    TForm1 Form1;
    Prepare(Form1);
    for (auto _ : state) {
        Form1.CalculerClick();
        benchmark::DoNotOptimize(Form1.JourSel);
    }
    if (Form1.edLS->text().isEmpty()) state.SkipWithError("no result shown");
}
BENCHMARK(BM_CalculerClick)->Unit(benchmark::kMicrosecond);

// Alternates between 45° and 45.5°: each step writes the field's text, which
// runs the field's handler, and recalculates everything.
void BM_PasDuCurseur(benchmark::State& state) {
    TForm1 Form1;
    Prepare(Form1);
    int position = 90;
    for (auto _ : state) {
        position = position == 90 ? 91 : 90;
        Form1.CurLat->setValue(position);
        benchmark::DoNotOptimize(Form1.JourSel);
    }
    if (Form1.edLat->text().isEmpty()) state.SkipWithError("no latitude written");
}
BENCHMARK(BM_PasDuCurseur)->Unit(benchmark::kMicrosecond);

// Sweeps the visible columns one by one, as a slow drag does: every move
// selects another day, so every text really changes.
void BM_GraphMouseMove(benchmark::State& state) {
    TForm1 Form1;
    Prepare(Form1);
    Form1.CalculerClick();
    int x = 20;
    for (auto _ : state) {
        x = x == 384 ? 20 : x + 1;
        Form1.GraphMouseMove(Qt::LeftButton, Qt::NoModifier, x, 100);
        benchmark::DoNotOptimize(Form1.JourSel);
    }
    if (Form1.JourSel != x - 20) state.SkipWithError("the move selected no day");
}
BENCHMARK(BM_GraphMouseMove)->Unit(benchmark::kMicrosecond);

// Paints Zone of the chart (all of it when empty) for a screen of scale
// Arg / 100: every device pixel is filled from the chart pixel under its
// centre.
void PeintGraph(benchmark::State& state, const QRegion& Zone) {
    TForm1 Form1;
    Prepare(Form1);
    Form1.CalculerClick();
    const qreal echelle = static_cast<qreal>(state.range(0)) / 100;
    const QSize taille = Form1.Graph->size() * echelle;
    QImage ecran(taille, QImage::Format_RGB32);
    ecran.setDevicePixelRatio(echelle);
    for (auto _ : state) {
        Form1.Graph->render(&ecran, QPoint(), Zone);
        benchmark::DoNotOptimize(ecran.constBits());
    }
    if (Zone.isEmpty())
        state.SetItemsProcessed(state.iterations() * taille.width() * taille.height());
}

// The whole chart, as a plot repaints it.
void BM_PeintureGraph(benchmark::State& state) {
    PeintGraph(state, {});
}

// What one move of a slow drag repaints: the old and the new marker's
// columns, side by side, over the plot's height.
void BM_PeintureMarqueur(benchmark::State& state) {
    PeintGraph(state, QRegion(Geometrie::GaucheTrace + 150, Geometrie::HautTrace, 2,
                              Geometrie::BasTrace - Geometrie::HautTrace));
}

// The chart at a screen of scale Arg / 100, as the widget paints it: the
// screen's pixels in an image of that ratio, painted once already, so that
// what is measured is what each drawing costs after the first paint.
struct GraphAEchelle {
    explicit GraphAEchelle(const benchmark::State& State)
        : Echelle(static_cast<qreal>(State.range(0)) / 100),
          Ecran(QSize(Geometrie::Largeur, Geometrie::Hauteur) * Echelle, QImage::Format_RGB32) {
        Prepare(Form1);
        Form1.CalculerClick();
        Ecran.setDevicePixelRatio(Echelle);
        Montre(QRegion(0, 0, Geometrie::Largeur, Geometrie::Hauteur));
    }
    // Paints what the drawings since the last paint changed.
    void Montre() { Montre(Form1.Graph->ZoneARepeindre()); }
    void Montre(const QRegion& Zone) {
        // render() puts the region's corner at the offset given: the chart
        // stays in place, as in the window.
        Form1.Graph->render(&Ecran, Zone.boundingRect().topLeft(), Zone);
        benchmark::DoNotOptimize(Ecran.constBits());
    }
    // The erased marker of day Ancien and the new one of day Nouveau.
    void DeplaceMarqueur(IndiceJour Ancien, IndiceJour Nouveau) {
        DessineMarqueur(Form1.Graph->Canevas(), Form1.Annee, Ancien, Jaune);
        DessineMarqueur(Form1.Graph->Canevas(), Form1.Annee, Nouveau, Rouge);
        Form1.JourSel = Nouveau;
        Montre();
    }

    TForm1 Form1;
    qreal Echelle;
    QImage Ecran;
};

// Device pixels of Points chart points at Echelle, rounded up.
int PixelsDe(int Points, qreal Echelle) {
    return static_cast<int>(std::ceil(Points * Echelle));
}

// The plot drawn again, as DessineAnnee draws it (not timed), then brought
// up to date and shown.
void BM_MiseAJourGraph(benchmark::State& state) {
    GraphAEchelle graph(state);
    for (auto _ : state) {
        state.PauseTiming();
        DessineAnnee(graph.Form1.Graph->Canevas(), graph.Form1.Annee, graph.Form1.JourSel);
        state.ResumeTiming();
        graph.Montre();
    }
}

// Its floor: a memset of the chart's device bytes.
void BM_MiseAJourGraph_Plancher(benchmark::State& state) {
    const GraphAEchelle graph(state);
    QImage ecran(graph.Ecran.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        std::memset(ecran.bits(), static_cast<int>(state.iterations() & 0xFF),
                    static_cast<size_t>(ecran.sizeInBytes()));
        benchmark::DoNotOptimize(ecran.constBits());
    }
}

// The plot drawn again (not timed), then its device pixels brought up to
// date and not shown: the chart's own part of BM_MiseAJourGraph, against the
// same memset.
void BM_MiseAJourEcran(benchmark::State& state) {
    GraphAEchelle graph(state);
    // The device transform of a paint of the whole chart at that scale.
    const QTransform versEcran = QTransform::fromScale(graph.Echelle, graph.Echelle);
    for (auto _ : state) {
        state.PauseTiming();
        DessineAnnee(graph.Form1.Graph->Canevas(), graph.Form1.Annee, graph.Form1.JourSel);
        state.ResumeTiming();
        benchmark::DoNotOptimize(graph.Form1.Graph->EcranAJour(versEcran).constBits());
    }
}

// A second floor for BM_MiseAJourGraph: a memset of the chart's device bytes
// and their copy into another image, as the update writes its device pixels
// and the paint copies them onto the painted surface. The memset's image
// alone stays in the processor's second-level cache from one run to the
// next; the two images do not, from 1.25 up on a cache of 1 MiB.
void BM_MiseAJourGraph_PlancherCopie(benchmark::State& state) {
    const GraphAEchelle graph(state);
    QImage pixels(graph.Ecran.size(), QImage::Format_RGB32);
    QImage ecran(graph.Ecran.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        std::memset(pixels.bits(), static_cast<int>(state.iterations() & 0xFF),
                    static_cast<size_t>(pixels.sizeInBytes()));
        std::memcpy(ecran.bits(), pixels.constBits(), static_cast<size_t>(ecran.sizeInBytes()));
        benchmark::DoNotOptimize(ecran.constBits());
    }
}

// One move of a slow drag: the marker goes to the next day and back, erased
// and drawn, then shown.
void BM_DeplacementMarqueur(benchmark::State& state) {
    GraphAEchelle graph(state);
    for (auto _ : state)
        graph.DeplaceMarqueur(graph.Form1.JourSel, graph.Form1.JourSel == 150 ? 151 : 150);
}

// Its floor: a copy of two columns' device pixels over the plot's height.
void BM_DeplacementMarqueur_Plancher(benchmark::State& state) {
    const GraphAEchelle graph(state);
    const QImage source = graph.Ecran.copy();
    QImage ecran = graph.Ecran.copy();
    const auto gauche = static_cast<size_t>(PixelsDe(Geometrie::GaucheTrace + 150, graph.Echelle));
    const auto octets = static_cast<size_t>(PixelsDe(2, graph.Echelle)) * sizeof(QRgb);
    const int haut = PixelsDe(Geometrie::HautTrace, graph.Echelle);
    const int bas = PixelsDe(Geometrie::BasTrace, graph.Echelle);
    for (auto _ : state) {
        for (int y = haut; y < bas; ++y)
            std::memcpy(ecran.scanLine(y) + gauche * sizeof(QRgb),
                        source.constScanLine(y) + gauche * sizeof(QRgb), octets);
        benchmark::DoNotOptimize(ecran.constBits());
    }
}

// PageDown and PageUp: the marker a month away and back, two columns far
// apart, against BM_DeplacementMarqueur's two side by side.
void BM_PageSuivante(benchmark::State& state) {
    GraphAEchelle graph(state);
    for (auto _ : state)
        graph.DeplaceMarqueur(graph.Form1.JourSel, graph.Form1.JourSel == 150 ? 181 : 150);
}

// One slider step, end to end, then shown: every handler it runs, the year
// table, the plot and the paint.
void BM_PasDuCurseurGraph(benchmark::State& state) {
    GraphAEchelle graph(state);
    int position = 90;
    for (auto _ : state) {
        position = position == 90 ? 91 : 90;
        graph.Form1.CurLat->setValue(position);
        graph.Montre();
    }
}

// Its floor: the year table, and a copy of the chart's device pixels.
void BM_PasDuCurseurGraph_Plancher(benchmark::State& state) {
    const GraphAEchelle graph(state);
    TableAnnee annee{};
    long double hauteur = 0, azimut = 0, zenith = 0;
    const QImage source = graph.Ecran.copy();
    QImage ecran = graph.Ecran.copy();
    int position = 90;
    for (auto _ : state) {
        position = position == 90 ? 91 : 90;
        CalculeAnnee((position == 90 ? 45.0L : 45.5L) * kPi / 180, annee, hauteur, azimut, zenith);
        std::memcpy(ecran.bits(), source.constBits(), static_cast<size_t>(ecran.sizeInBytes()));
        benchmark::DoNotOptimize(annee.data());
        benchmark::DoNotOptimize(ecran.constBits());
    }
}

// Scales from 1 to 4 that desktops offer.
constexpr int EchellesDesBureaux[] = {100, 125, 150, 200, 250, 300, 400};
void Echelles(benchmark::internal::Benchmark* Banc) {
    for (int echelle : EchellesDesBureaux)
        Banc->Arg(echelle);
    Banc->Unit(benchmark::kMicrosecond);
}

// The same above 1, where the chart has device pixels of its own: at 1 it
// shows the bitmap itself, and a timed part of well under a microsecond
// beside the untimed plot would make the run minutes long.
void EchellesAgrandies(benchmark::internal::Benchmark* Banc) {
    for (int echelle : EchellesDesBureaux)
        if (echelle > 100) Banc->Arg(echelle);
    Banc->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_PeintureGraph)->Apply(Echelles);
BENCHMARK(BM_PeintureMarqueur)->Apply(Echelles);
BENCHMARK(BM_MiseAJourGraph)->Apply(Echelles);
BENCHMARK(BM_MiseAJourGraph_Plancher)->Apply(Echelles);
BENCHMARK(BM_MiseAJourGraph_PlancherCopie)->Apply(Echelles);
BENCHMARK(BM_MiseAJourEcran)->Apply(EchellesAgrandies);
BENCHMARK(BM_DeplacementMarqueur)->Apply(Echelles);
BENCHMARK(BM_DeplacementMarqueur_Plancher)->Apply(Echelles);
BENCHMARK(BM_PageSuivante)->Apply(Echelles);
BENCHMARK(BM_PasDuCurseurGraph)->Apply(Echelles);
BENCHMARK(BM_PasDuCurseurGraph_Plancher)->Apply(Echelles);

}  // namespace
}  // namespace solmarin

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

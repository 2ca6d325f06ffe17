// The window's paths, without the screen: one Calculer (read the inputs,
// compute the day, write the results, compute and plot the year), one slider
// step (the same, reached through the field and slider handlers) and one move
// of a drag on the chart (erase and redraw the marker, compute one day, write
// the date and the four results); and the chart's paint at several scales,
// whole and as a move repaints it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QSlider>

#include "app/ImageGraph.h"
#include "app/TForm1.h"
#include "chart/Toile.h"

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

// Scales from 1 to 3 that desktops offer.
void Echelles(benchmark::internal::Benchmark* Banc) {
    for (int echelle : {100, 125, 150, 175, 200, 250, 300})
        Banc->Arg(echelle);
    Banc->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_PeintureGraph)->Apply(Echelles);
BENCHMARK(BM_PeintureMarqueur)->Apply(Echelles);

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

// The window's two heavy paths, without the screen: one Calculer (read the
// inputs, compute the day, write the results, compute and plot the year) and
// one slider step (the same, reached through the field and slider handlers).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QSlider>

#include "app/TForm1.h"

namespace solmarin {
namespace {

// A window that is never shown: the handlers run as they do on screen, and
// update() on a hidden widget schedules no repaint.
void Prepare(TForm1& Form1) {
    Form1.MessageIntercepte = [](const QString&) {};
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

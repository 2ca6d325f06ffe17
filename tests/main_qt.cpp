// GoogleTest entry point for tests that need a Qt application object.
// Built with SOLMARIN_WIDGETS for the window tests, without it for the chart.
#include <gtest/gtest.h>

#ifdef SOLMARIN_WIDGETS
#include <QApplication>
using Application = QApplication;
#else
#include <QGuiApplication>
using Application = QGuiApplication;
#endif

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the cases (ctest does it right after the build) runs none of
    // them, so it needs no application object and no display.
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    Application app(argc, argv);
    return RUN_ALL_TESTS();
}

#pragma once
// The main of a benchmark program that needs a Qt application: `App` (QCoreApplication,
// QGuiApplication or QApplication), on the offscreen platform unless another is asked for, then
// every registered benchmark, after `setUp` where the program needs more.

#include <QByteArray>
#include <QtGlobal>
#include <benchmark/benchmark.h>

#include <functional>

template<class App>
int runBenchmarksIn(int argc, char **argv, const std::function<void()> &setUp = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    if (setUp)
        setUp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

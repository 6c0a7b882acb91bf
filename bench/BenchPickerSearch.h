#pragma once
// A keystroke in a picker's search: one digit typed into the empty field and the list filtered,
// timed; clearing the field again is not.

#include "Views/GenericSelectionVC.h"

#include <QApplication>
#include <QLineEdit>
#include <benchmark/benchmark.h>

inline void timeKeystrokesInSearch(benchmark::State &state, GenericSelectionVC *picker)
{
    int i = 0;
    for (auto _ : state) {
        picker->searchField->setText(QString::number(i++ % 10));
        QApplication::processEvents();
        state.PauseTiming();
        picker->searchField->clear();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

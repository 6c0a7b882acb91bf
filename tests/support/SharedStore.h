#pragma once
// The process's shared store (the one the shell uses when a test makes no store of its own),
// emptied for a test: its data file removed and a fresh data set loaded.

#include "Model/ZRData.h"

#include <QFile>
#include <QtGlobal>

namespace kavlo::test {

inline ZRData &freshSharedStore()
{
    ZRData &store = ZRData::shared();
    QFile::remove(store.dataFilePath());
    if (store.getApplicationData())
        qFatal("no fresh data set");
    return store;
}

} // namespace kavlo::test

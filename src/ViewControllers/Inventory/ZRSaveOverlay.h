#pragma once
// The save road of the editors here: a "Saving ..." overlay over the editor while the data set is
// written on a worker thread, and the completion back on the main thread. The main thread never
// waits for the worker (saveData itself waits for the main thread to turn the data into bytes).

#include <QString>

#include <functional>
#include <optional>

class QWidget;

using ZRSaveWork = std::function<std::optional<QString>()>;
using ZRSaveCompletion = std::function<void(const std::optional<QString> &)>;

void zrSaveBehindOverlay(QWidget *view, const QString &label, ZRSaveWork work, ZRSaveCompletion completion);

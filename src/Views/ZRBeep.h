#pragma once
// The system beep, the only audible answer of the views. Tests swap the handler to hear it.

#include <functional>

using ZRBeepHandler = std::function<void()>;

void zrBeep();
// Replaces the beep; returns the previous handler. An empty handler restores the system beep.
ZRBeepHandler zrSetBeepHandler(ZRBeepHandler handler);

/*
 * Sends each beep through one replaceable function that starts out empty, in which case the
 * application's own beep sounds.
 */
#include "Views/ZRBeep.h"

#include <QApplication>

namespace {
ZRBeepHandler &beepHandler()
{
    static ZRBeepHandler handler;
    return handler;
}
} // namespace

void zrBeep()
{
    if (beepHandler())
        beepHandler()();
    else
        QApplication::beep();
}

ZRBeepHandler zrSetBeepHandler(ZRBeepHandler handler)
{
    return std::exchange(beepHandler(), std::move(handler));
}

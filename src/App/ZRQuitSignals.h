#pragma once
// SIGTERM, SIGINT and SIGHUP (a session ending, a kill, Ctrl+C in a terminal) quit the program
// through the event loop like the Quit command, so the quit steps still run.

class QObject;

namespace ZRQuitSignals {

// Call once, after the application object exists.
void install(QObject *parent);

} // namespace ZRQuitSignals

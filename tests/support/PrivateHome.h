#pragma once
// A HOME of the program's own, for the programs that must never touch a real user's files: the
// tests, the fuzz targets and the start-up benchmark. Each makes the folder as suits it; this
// points the home and the XDG folders into it. Call before the Qt application is made.

#include <QByteArray>
#include <QtGlobal>

namespace kavlo {

inline void useHomeFolder(const QByteArray &home)
{
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", home + "/.config");
    qputenv("XDG_DATA_HOME", home + "/.local/share");
    qputenv("XDG_CACHE_HOME", home + "/.cache");
    qputenv("XDG_STATE_HOME", home + "/.local/state");
    // A documents folder named in the environment would lie outside the home.
    qunsetenv("XDG_DOCUMENTS_DIR");
}

} // namespace kavlo

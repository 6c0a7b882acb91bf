#pragma once
// Where the user's own folders are, as the data folder needs them. The desktop's settings can
// name them oddly; these answers never depend on the folder the program was started from.

#include <QString>

namespace zrfolders {

// Run at start, before any thread: a HOME that is unset, empty or relative (a program started
// from cron, su or a service file) is taken from the account, so the data folder, the settings
// and the start-up lock are the user's own and not made under "/" or the current folder.
void settleHomeFolder();

// The user's Documents folder. A Documents folder named by a relative path in user-dirs.dirs
// ("Docs", "~/Docs", "${HOME}/Docs", or "" that is read as two quote marks) would put the data
// folder under whatever folder the program was started from; the usual ~/Documents is used then,
// as the desktop's own file dialogs do.
QString documentsFolder();

} // namespace zrfolders

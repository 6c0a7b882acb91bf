#pragma once
// Opening a file with its default application and showing it, selected, in the file manager.

#include <QString>

namespace ZRWorkspace {

// Hands the file to the desktop's default application. False when the desktop refuses.
bool openFile(const QString &path);

// Asks the file manager to show the file selected (the freedesktop FileManager1 service);
// without that service, opens the folder that holds it. False when neither worked.
bool revealFile(const QString &path);

} // namespace ZRWorkspace

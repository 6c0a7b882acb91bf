#pragma once
// Opening a file with its default application and showing it, selected, in the file manager.

#include <QString>

#include <optional>

namespace ZRWorkspace {

// Hands the file to the desktop's default application. False when the desktop refuses.
bool openFile(const QString &path);

// Asks the file manager to show the file selected (the freedesktop FileManager1 service);
// without that service, opens the folder that holds it. False when neither worked.
bool revealFile(const QString &path);

// A document's file opened or shown as above, or the reason it was not, as the user reads it:
// the file is missing (deleted outside the program), or the desktop would not take it.
std::optional<QString> openDocumentFile(const QString &path);
std::optional<QString> revealDocumentFile(const QString &path);

} // namespace ZRWorkspace

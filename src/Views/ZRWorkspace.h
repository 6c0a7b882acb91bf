#pragma once
// Opening a file with its default application and showing it, selected, in the file manager;
// opening a web address in the browser.

#include <QStandardPaths>
#include <QString>

#include <functional>

class QUrl;

namespace ZRWorkspace {

// A document's file opened with the desktop's default application, or shown selected in the file
// manager (the freedesktop FileManager1 service; without it, the folder that holds it opens).
// `failed` gets the reason it was not, as the user reads it, at once when the file is missing
// (deleted outside the program), or later when nothing on the desktop took it.
void openDocumentFile(const QString &path, std::function<void(const QString &reason)> failed);
void revealDocumentFile(const QString &path, std::function<void(const QString &reason)> failed);

// The folder a file chooser starts in: the desktop's folder of that kind (Pictures, Documents),
// or the home folder on a desktop without one (a chooser given a folder not there opens elsewhere,
// the folder the program was started from or the missing folder's parent with its name typed in
// as a file).
QString chooserFolder(QStandardPaths::StandardLocation location);

// What the user is told when no web browser took `url` (openAddress's `notOpened`).
QString noWebBrowserText(const QUrl &url);

// Opens a web, mailto: or file address with the desktop's launcher and calls `notOpened` (once,
// on the main thread, at once or later) when nothing took it. Where xdg-open is installed it is
// run and watched, since it starts even on a desktop with no program for the address and then
// ends with an error; a successful start alone proves nothing. Without it, Qt's own opening is used.
void openAddress(const QUrl &url, std::function<void()> notOpened);

} // namespace ZRWorkspace

#pragma once
// Opening a file with its default application and showing it, selected, in the file manager;
// opening a web address in the browser.

#include <QStandardPaths>
#include <QString>

#include <functional>
#include <optional>

class QUrl;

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

// The folder a file chooser starts in: the desktop's folder of that kind (Pictures, Documents),
// or the home folder on a desktop without one (a chooser given a folder not there opens elsewhere,
// the folder the program was started from or the missing folder's parent with its name typed in
// as a file).
QString chooserFolder(QStandardPaths::StandardLocation location);

// What the user is told when no web browser took `url` (openAddress's `notOpened`).
QString noWebBrowserText(const QUrl &url);

// Opens a web or mailto: address with the desktop's launcher and calls `notOpened` (once, on the
// main thread, at once or later) when nothing took it. Where xdg-open is installed it is run and
// watched, since it starts even on a desktop with no browser or mail program and then ends with
// an error; a successful start alone proves nothing. Without it, Qt's own opening is used.
void openAddress(const QUrl &url, std::function<void()> notOpened);

} // namespace ZRWorkspace

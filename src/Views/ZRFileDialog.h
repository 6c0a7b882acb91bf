#pragma once
// A file chooser for one file that takes the name typed as it stands. Qt's own chooser reads a
// typed text holding double quotes as a list of quoted names ("a" "b") and keeps the first, so
// `My "old" backup.zip` would become the file "old" with no word said; here every letter of the
// name counts, quotes included.

#include <QFileDialog>

class ZRFileDialog : public QFileDialog
{
    Q_OBJECT

public:
    using QFileDialog::QFileDialog;

    // The path the typed text names: a relative name in the shown folder, "~" the home folder.
    static QString typedPath(const QString &typed, const QDir &folder);

public slots:
    void accept() override;
};

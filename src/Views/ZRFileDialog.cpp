#include "Views/ZRFileDialog.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>

QString ZRFileDialog::typedPath(const QString &typed, const QDir &folder)
{
    QString path = typed;
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path.replace(0, 1, QDir::homePath());
    return QDir::cleanPath(folder.absoluteFilePath(path));
}

void ZRFileDialog::accept()
{
    const auto *name = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    const QString typed = name ? name->text() : QString();
    // Without a quote Qt reads the name as typed; with one, its list syntax would take over.
    if (!typed.contains(QLatin1Char('"')) || fileMode() == Directory) {
        QFileDialog::accept();
        return;
    }
    const QFileInfo chosen(typedPath(typed, directory()));
    if (chosen.isDir()) {
        setDirectory(chosen.absoluteFilePath());
        return;
    }
    // Qt's own words for these two questions.
    if (acceptMode() == AcceptOpen && !chosen.exists()) {
        QMessageBox::warning(this, windowTitle(),
                             QFileDialog::tr("%1\nFile not found.\nPlease verify the correct file name was given.")
                                 .arg(chosen.fileName()));
        return;
    }
    if (acceptMode() == AcceptSave && chosen.exists() && !testOption(DontConfirmOverwrite)
        && QMessageBox::warning(this, windowTitle(),
                                QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(chosen.fileName()),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes)
        return;
    const QString path = chosen.absoluteFilePath();
    emit filesSelected({path});
    emit fileSelected(path);
    emit urlsSelected({QUrl::fromLocalFile(path)});
    emit urlSelected(QUrl::fromLocalFile(path));
    QDialog::accept();
}

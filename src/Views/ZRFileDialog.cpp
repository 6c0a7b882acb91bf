/*
 * Lets a typed name with double quotes be chosen as one file, while names without quotes go
 * through Qt's own handling. readsAsAList() makes that split for both the button and accept(). The
 * first showEvent() finds Qt's name field and accept button and watches them, so the button is
 * switched on again when Qt disables it for a name that can be taken. accept() then does for such
 * a name what Qt would do for a plain one: enter a folder, complain, ask or finish.
 */
#include "Views/ZRFileDialog.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

ZRFileDialog::ZRFileDialog(QWidget *parent, const QString &caption)
    : QFileDialog(parent, caption)
{
    // Both ways of accepting emit fileSelected(), so the choice is recorded here for either.
    connect(this, &QFileDialog::fileSelected, this, [this](const QString &path) { m_chosenFile = path; });
}

QString ZRFileDialog::chooseFile(QWidget *parent, const QString &caption, AcceptMode mode, const QString &start,
                                 const QStringList &nameFilters)
{
    ZRFileDialog dialog(parent, caption);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == AcceptSave ? AnyFile : ExistingFile);
    if (!nameFilters.isEmpty())
        dialog.setNameFilters(nameFilters);
    const QFileInfo offered(start);
    // A start of "/home/me/a.zip" that is no folder opens "/home/me" with "a.zip" filled in.
    if (offered.isDir()) {
        dialog.setDirectory(offered.absoluteFilePath());
    } else {
        dialog.setDirectory(offered.absolutePath());
        dialog.selectFile(offered.fileName());
    }
    return dialog.exec() == QDialog::Accepted ? dialog.chosenFile() : QString();
}

QString ZRFileDialog::typedPath(const QString &typed, const QDir &folder)
{
    QString path = typed;
    // Just the tilde is replaced: "~/b.zip" becomes the home folder plus "/b.zip", while "~b.zip"
    // stays a relative name.
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path.replace(0, 1, QDir::homePath());
    return QDir::cleanPath(folder.absoluteFilePath(path));
}

void ZRFileDialog::showEvent(QShowEvent *event)
{
    // Qt makes its widgets by the time the chooser shows.
    if (!m_name) {
        // Looked up by the object names in Qt's widget chooser. If the field is not found, the
        // next show tries again.
        m_name = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (auto *buttons = findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))) {
            m_acceptButton = buttons->button(QDialogButtonBox::Open);
            if (!m_acceptButton)
                m_acceptButton = buttons->button(QDialogButtonBox::Save);
        }
        if (m_name && m_acceptButton) {
            m_acceptButton->installEventFilter(this);
            // Connected after Qt's own handler, so this has the last word on each change.
            connect(m_name, &QLineEdit::textChanged, this, &ZRFileDialog::keepAcceptButtonUsable);
        }
    }
    QFileDialog::showEvent(event);
}

bool ZRFileDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Enabling the button raises this event once more, but keepAcceptButtonUsable() then finds it
    // enabled and stops, so there is no endless loop.
    if (watched == m_acceptButton && event->type() == QEvent::EnabledChange)
        keepAcceptButtonUsable();
    return QFileDialog::eventFilter(watched, event);
}

bool ZRFileDialog::readsAsAList(const QString &typed) const
{
    // Without a quote Qt reads the name as typed; a folder chooser is left to Qt.
    return typed.contains(QLatin1Char('"')) && fileMode() != Directory;
}

bool ZRFileDialog::typedNameCanBeTaken() const
{
    const QString typed = m_name ? m_name->text() : QString();
    if (!readsAsAList(typed))
        return false;
    const QFileInfo chosen(typedPath(typed, directory()));
    // A file to save need not exist yet. When opening, an existing folder counts too, since
    // accept() enters it.
    return acceptMode() == AcceptSave || chosen.exists();
}

void ZRFileDialog::keepAcceptButtonUsable()
{
    if (m_acceptButton && !m_acceptButton->isEnabled() && typedNameCanBeTaken())
        m_acceptButton->setEnabled(true);
}

void ZRFileDialog::accept()
{
    // accept() may run before the first show has filled m_name, so the field is looked up here as
    // well.
    const QLineEdit *name = m_name ? m_name.data() : findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    const QString typed = name ? name->text() : QString();
    if (!readsAsAList(typed)) {
        QFileDialog::accept();
        return;
    }
    const QFileInfo chosen(typedPath(typed, directory()));
    // Entering a folder leaves the chooser open, and nothing is reported as chosen.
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
    // Any answer but Yes returns to the chooser with the typed name still there.
    if (acceptMode() == AcceptSave && chosen.exists() && !testOption(DontConfirmOverwrite)
        && QMessageBox::warning(this, windowTitle(),
                                QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(chosen.fileName()),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes)
        return;
    const QString path = chosen.absoluteFilePath();
    // The signals go out before the dialog closes, so m_chosenFile is set by the time exec()
    // returns to chooseFile().
    emit filesSelected({path});
    emit fileSelected(path);
    emit urlsSelected({QUrl::fromLocalFile(path)});
    emit urlSelected(QUrl::fromLocalFile(path));
    // Skips QFileDialog::accept(), which would read the quoted text as a list again.
    QDialog::accept();
}

#pragma once
// A file chooser for one file that takes the name typed as it stands. Qt's own chooser reads a
// typed text holding double quotes as a list of quoted names ("a" "b") and keeps the first, so
// `My "old" backup.zip` would become the file "old" with no word said; here every letter of the
// name counts, quotes included. The choice is what fileSelected() gives: selectedFiles() is
// Qt's own and still reads such a name as a list.

#include <QFileDialog>
#include <QPointer>

class QLineEdit;
class QPushButton;

class ZRFileDialog : public QFileDialog
{
    Q_OBJECT

public:
    ZRFileDialog(QWidget *parent, const QString &caption);

    // The path the typed text names: a relative name in the shown folder, "~" the home folder.
    static QString typedPath(const QString &typed, const QDir &folder);

    // Asks for one file in a modal chooser and returns its path, empty when cancelled. A save
    // chooser asks before replacing a file. `start` is a folder, or a file offered in its folder;
    // `nameFilters` are Qt's filters ("Pictures (*.png *.jpg)").
    static QString chooseFile(QWidget *parent, const QString &caption, AcceptMode mode, const QString &start,
                              const QStringList &nameFilters = {});

    // The file chosen last, as fileSelected() gave it.
    QString chosenFile() const { return m_chosenFile; }

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Qt's chooser greys its Open or Save button for such a name (the first quoted part names no
    // file): the button is kept usable while the name as typed can be taken.
    bool typedNameCanBeTaken() const;
    // Whether Qt's own chooser would read the typed text as a list of quoted names.
    bool readsAsAList(const QString &typed) const;
    void keepAcceptButtonUsable();

    QPointer<QLineEdit> m_name;
    QPointer<QPushButton> m_acceptButton;
    QString m_chosenFile;
};

#pragma once
// File choosers in tests: a name typed into the chooser and taken with Return, as a user would.

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace kavlo::test {

// Types `name` into the chooser's name field and presses Return. A chooser that does not take the
// name is closed, and so is a message it raises about it ("File not found"), so a test that waits
// for the chooser to finish does not hang.
inline void typeIntoChooser(QFileDialog *dialog, const QString &name)
{
    if (!dialog)
        return;
    if (auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))) {
        field->setText(name);
        QPointer<QFileDialog> chooser(dialog);
        QTimer::singleShot(0, dialog, [chooser] {
            auto *message = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (message && chooser && message->parent() == chooser)
                message->reject();
        });
        QTest::keyClick(field, Qt::Key_Return);
    }
    if (dialog->isVisible())
        dialog->reject();
}

} // namespace kavlo::test

/*
 * Builds a dialog around a read-only text view and two buttons, and paints log lines into a text
 * view. showLines is static: it rebuilds the whole content on each call and asks
 * zrCommLogLineStyle for the look of each line. The constructor connects neither button, so their
 * clicks have to be wired up from outside.
 */
#include "App/CommLogWindowController.h"
#include "Model/ZRText.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

// The tests are case-sensitive and match anywhere in the line. Their order matters: a line with
// both "=====" and "Bonjour Service" comes out white on orange.
ZRCommLogLineStyle zrCommLogLineStyle(const QString &line)
{
    if (line.contains(QLatin1String("=====")) || line.contains(QLatin1String("Disconnecting")))
        return {QColor(Qt::white), QColor::fromRgbF(1.0, 0.5, 0.0), 11};
    if (line.contains(QLatin1String("Bonjour Service")))
        return {QColor(Qt::blue), QColor::fromRgbF(0.9, 0.91, 0.89), 11};
    if (line.contains(QLatin1String("Wrote Payload ACK")))
        return {QColor::fromRgbF(0.05, 0.97, 0.04), QColor(Qt::white), 12};
    return {QColor::fromRgbF(0.11, 0.49, 0.98), QColor(), 11};
}

CommLogWindowController::CommLogWindowController(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("commLogSheet"));
    setWindowTitle(zrText("Communication Log"));
    resize(720, 480);

    commLogTextView = new QTextEdit(this);
    commLogTextView->setObjectName(QStringLiteral("commLogTextView"));
    commLogTextView->setReadOnly(true);
    commLogTextView->setLineWrapMode(QTextEdit::NoWrap);

    clearButton = new QPushButton(zrText("Clear"), this);
    clearButton->setObjectName(QStringLiteral("clearButton"));
    // Buttons in a dialog are auto-default, so without this Clear would take over from Close as
    // the default button whenever it has the focus.
    clearButton->setAutoDefault(false);
    closeButton = new QPushButton(zrText("Close"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(clearButton);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(commLogTextView, 1);
    layout->addLayout(buttons);
}

void CommLogWindowController::showLines(QTextEdit *textView, const QStringList &lines)
{
    textView->clear();
    QTextCursor cursor(textView->document());
    cursor.movePosition(QTextCursor::End);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (const QString &line : lines) {
        const ZRCommLogLineStyle style = zrCommLogLineStyle(line);
        QTextCharFormat format;
        format.setForeground(style.text);
        if (style.background.isValid())
            format.setBackground(style.background);
        // One font object serves all lines, so the size is set each time; otherwise a 12-pixel
        // line would pass its size on to the 11-pixel lines after it.
        font.setPixelSize(style.fontPixelSize);
        format.setFont(font);
        // Each line carries its own line break; the document takes it as a new block.
        cursor.insertText(line, format);
    }
}

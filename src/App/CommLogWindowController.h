#pragma once
// The communication log sheet: the sync server's log, line by line, coloured so that connections,
// the service's publication and acknowledged item payloads stand out. The application delegate
// fills and clears it; the sheet only holds the text view and the two buttons.

#include <QColor>
#include <QDialog>
#include <QStringList>

class QPushButton;
class QTextEdit;

// How one log line is painted; the first matching rule wins.
struct ZRCommLogLineStyle
{
    QColor text;
    QColor background; // invalid: none
    int fontPixelSize = 11;

    bool operator==(const ZRCommLogLineStyle &) const = default;
};

ZRCommLogLineStyle zrCommLogLineStyle(const QString &line);

class CommLogWindowController : public QDialog
{
    Q_OBJECT

public:
    explicit CommLogWindowController(QWidget *parent = nullptr);

    QTextEdit *commLogTextView;
    QPushButton *closeButton;
    QPushButton *clearButton;

    // Empties the text view and appends every line with its style.
    static void showLines(QTextEdit *textView, const QStringList &lines);
};

#pragma once

#include <QHash>
#include <QLabel>
#include <QString>

// A word-wrapped, selectable label for a text of any length (an item's name, description or
// notes). QLabel lays its whole text out again, twice, each time a layout asks its height for a
// width, and layouts ask many times; with a text of megabytes each answer takes a second. This
// one keeps the heights it gave until its text, font or style change, and gives the size hints of
// a long text without laying it out at widths no layout uses (QLabel does three times).
// A word too long for a line (a pasted web address, a serial code) breaks where the line ends, as
// in a text view; QLabel keeps it whole, running out of the label (and holding its pane wider than
// the window), so the end of the text could not be read.
class ZRWrappedTextLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ZRWrappedTextLabel(QWidget *parent = nullptr);

    int heightForWidth(int width) const override;
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // QLabel sets whole-word wrapping each time it lays a new text out; this sets it back to
    // breaking a word that does not fit. True when it had to (what QLabel measured just before
    // was for whole words).
    bool breakLongWords() const;
    bool isLong() const;

    mutable QString m_measuredText;
    mutable QHash<int, int> m_heights;
};

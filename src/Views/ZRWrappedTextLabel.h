#pragma once

#include <QHash>
#include <QLabel>
#include <QString>

// A word-wrapped label for a text of any length (an item's description or notes). QLabel lays
// its whole text out again, twice, each time a layout asks its height for a width, and layouts
// ask many times; with a text of megabytes each answer takes a second. This one keeps the
// heights it gave until its text, font or style change.
class ZRWrappedTextLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ZRWrappedTextLabel(QWidget *parent = nullptr);

    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent *event) override;

private:
    mutable QString m_measuredText;
    mutable QHash<int, int> m_heights;
};

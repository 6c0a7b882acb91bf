#pragma once
// A row of groups (widgets or layouts of buttons) that breaks onto further lines when its width
// does not hold them all, as a line of words does: a large desktop font then makes the row taller
// instead of cutting its texts or holding the window wider than the screen. On a line of several
// groups the free room goes between them (the first at the left edge, the last at the right); a
// group alone on its line takes its own alignment (left unless set).

#include <QLayout>
#include <QList>

class ZRWrappingRowLayout : public QLayout
{
public:
    // The least width it asks for: its widest group's, so a narrower window wraps it; or the
    // whole row's, for a row that keeps one line wherever its pane has room (given less, in a pane
    // that cannot grow, it still wraps). Its least height is always that of every group on a line
    // of its own, the room a wrapped row takes.
    enum class LeastWidth { WidestGroup, WholeRow };

    explicit ZRWrappingRowLayout(LeastWidth least = LeastWidth::WidestGroup);
    ~ZRWrappingRowLayout() override;

    // A layout of buttons kept together on one line; `alignment` serves it alone on a line.
    void addGroup(QLayout *group, Qt::Alignment alignment = {});

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    // Lays the groups out in `rect` (or only measures, when `apply` is false); returns the height.
    int arrange(const QRect &rect, bool apply) const;
    // The shown groups one after another `along` a line, with the spacing between them: the
    // line's length and the largest group across it.
    QSize shownInLine(Qt::Orientation along) const;

    QList<QLayoutItem *> m_items;
    LeastWidth m_least;
};

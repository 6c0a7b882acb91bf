#include "Views/ZRWrappedTextLabel.h"

#include <QEvent>
#include <QTextDocument>
#include <QTextOption>

namespace {

// A layout tries a few widths (with and without the pane's scroll bar); more means the window
// is being resized, when old widths do not come back.
constexpr qsizetype kHeightsKept = 8;

} // namespace

ZRWrappedTextLabel::ZRWrappedTextLabel(QWidget *parent) : QLabel(parent)
{
    setWordWrap(true);
}

int ZRWrappedTextLabel::heightForWidth(int width) const
{
    // setText is no virtual: a new text shows here. Equal texts are mostly one shared copy.
    if (text() != m_measuredText) {
        m_measuredText = text();
        m_heights.clear();
    }
    if (const auto known = m_heights.constFind(width); known != m_heights.constEnd())
        return *known;
    if (m_heights.size() >= kHeightsKept)
        m_heights.clear();
    int height = QLabel::heightForWidth(width);
    if (breakLongWords())
        height = QLabel::heightForWidth(width);
    m_heights.insert(width, height);
    return height;
}

void ZRWrappedTextLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        m_heights.clear();
    QLabel::changeEvent(event);
}

QSize ZRWrappedTextLabel::minimumSizeHint() const
{
    QSize least = QLabel::minimumSizeHint();
    breakLongWords();
    if (!findChild<QTextDocument *>())
        return least;
    // QLabel's least width is its longest word's. Any word breaks here, so a letter is enough:
    // a long one no longer holds the pane wider than the window.
    const QMargins margins = contentsMargins();
    const int letter = fontMetrics().maxWidth() + margins.left() + margins.right() + 2 * margin();
    least.setWidth(qMin(least.width(), letter));
    return least;
}

void ZRWrappedTextLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    // Laid out anew while painting (no size asked since the change): painted in whole words.
    if (breakLongWords())
        update();
}

bool ZRWrappedTextLabel::breakLongWords() const
{
    // The document of the text control a selectable label shows its text with.
    auto *document = findChild<QTextDocument *>();
    if (!document)
        return false;
    QTextOption option = document->defaultTextOption();
    if (option.wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere)
        return false;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document->setDefaultTextOption(option);
    return true;
}

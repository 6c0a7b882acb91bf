#include "Views/ZRWrappedTextLabel.h"

#include <QEvent>
#include <QTextDocument>
#include <QTextOption>

namespace {

// A layout tries a few widths (with and without the pane's scroll bar); more means the window
// is being resized, when old widths do not come back.
constexpr qsizetype kHeightsKept = 8;

// From this many letters on, QLabel's own size hints (the whole text laid out at no width, at any
// width and at eighty letters) take longer than a frame; below it they are its own.
constexpr qsizetype kLongText = 4096;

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
    const QMargins margins = contentsMargins();
    // QLabel's least width is its longest word's. Any word breaks here, so a letter is enough:
    // a long one no longer holds the pane wider than the window.
    const int letter = fontMetrics().maxWidth() + margins.left() + margins.right() + 2 * margin();
    if (isLong()) {
        breakLongWords();
        return QSize(letter, fontMetrics().height() + margins.top() + margins.bottom() + 2 * margin());
    }
    QSize least = QLabel::minimumSizeHint();
    breakLongWords();
    if (!findChild<QTextDocument *>())
        return least;
    least.setWidth(qMin(least.width(), letter));
    return least;
}

QSize ZRWrappedTextLabel::sizeHint() const
{
    if (!isLong())
        return QLabel::sizeHint();
    // As QLabel's: eighty letters wide, as high as the text at that width; once a layout gave it
    // a width, the height at that width instead (which the layout then asks for, and finds kept).
    const QMargins margins = contentsMargins();
    const int wide = fontMetrics().averageCharWidth() * 80 + margins.left() + margins.right() + 2 * margin();
    return QSize(wide, heightForWidth(testAttribute(Qt::WA_Resized) && width() > 0 ? width() : wide));
}

bool ZRWrappedTextLabel::isLong() const
{
    return wordWrap() && text().size() >= kLongText;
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

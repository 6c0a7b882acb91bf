#include "Views/ZRWrappedTextLabel.h"

#include <QEvent>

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
    const int height = QLabel::heightForWidth(width);
    m_heights.insert(width, height);
    return height;
}

void ZRWrappedTextLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        m_heights.clear();
    QLabel::changeEvent(event);
}

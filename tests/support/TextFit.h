#pragma once
// Texts a widget tree shows cut: a label narrower or shorter than its text, a button or check box
// narrower than its caption, a line edit narrower than its placeholder, a pop-up narrower than
// its current entry, a segment of a segmented control narrower than its label. Each entry names
// the widget and the text, for the failure message.

#include "Views/ZRSegmentedControl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFontMetricsF>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTextDocument>
#include <QTextLayout>
#include <QtMath>
#include <QWidget>

namespace kavlo::test {

// `root` and every widget below it.
inline QList<const QWidget *> widgetTree(const QWidget *root)
{
    QList<const QWidget *> widgets{root};
    for (const QWidget *child : root->findChildren<QWidget *>())
        widgets << child;
    return widgets;
}

inline QString describeCut(const QWidget *widget, const QString &text, int needed, int room)
{
    return QStringLiteral("%1 \"%2\": needs %3, has %4")
        .arg(widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                            : widget->objectName(),
             text)
        .arg(needed)
        .arg(room);
}

// The widest line of `text` wrapped at word boundaries to `width`, as a wrapped label lays it out.
inline int widestWrappedLine(const QString &text, const QFont &font, int width)
{
    QString flat = text;
    flat.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(flat, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    double widest = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return qCeil(widest);
}

inline QStringList cutTexts(const QWidget *root)
{
    QStringList cut;
    const QList<const QWidget *> widgets = widgetTree(root);
    for (const QWidget *widget : widgets) {
        if (!widget->isVisible())
            continue;
        const QFontMetrics metrics = widget->fontMetrics();
        if (const auto *label = qobject_cast<const QLabel *>(widget)) {
            QString text = label->text();
            if (text.isEmpty() || Qt::mightBeRichText(text))
                continue;
            const QRect room = label->contentsRect();
            if (label->wordWrap()) {
                const int needed = label->heightForWidth(label->width());
                if (needed > label->height())
                    cut << describeCut(label, text, needed, label->height());
                // A word longer than a line (a path, a long file name) does not wrap: it runs
                // out of the label.
                const int widest = widestWrappedLine(text, label->font(), room.width());
                if (widest > room.width())
                    cut << describeCut(label, text, widest, room.width());
                continue;
            }
            text.remove(QChar(0x200B));
            int widest = 0;
            for (const QString &line : text.split(QLatin1Char('\n')))
                widest = std::max(widest, metrics.horizontalAdvance(line));
            if (widest > room.width())
                cut << describeCut(label, text, widest, room.width());
            else if (metrics.height() > room.height())
                cut << describeCut(label, text, metrics.height(), room.height());
        } else if (const auto *segments = qobject_cast<const ZRSegmentedControl *>(widget)) {
            // A segment shortens its label to an ellipsis in its width less two points each side.
            const QFontMetricsF exact(segments->font());
            for (int i = 0; i < segments->segmentCount(); ++i) {
                const QString label = segments->label(i);
                const qreal needed = exact.horizontalAdvance(label);
                const qreal room = segments->segmentRect(i).width() - 4;
                if (!label.isEmpty() && needed > room)
                    cut << describeCut(segments, label, qCeil(needed), qFloor(room));
            }
        } else if (const auto *check = qobject_cast<const QCheckBox *>(widget)) {
            if (!check->text().isEmpty() && check->sizeHint().width() > check->width())
                cut << describeCut(check, check->text(), check->sizeHint().width(), check->width());
        } else if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
            const QString text = button->text().remove(QLatin1Char('&'));
            const int needed = metrics.horizontalAdvance(text) + 4;
            if (!text.isEmpty() && needed > button->width())
                cut << describeCut(button, text, needed, button->width());
        } else if (const auto *edit = qobject_cast<const QLineEdit *>(widget)) {
            if (!edit->text().isEmpty() || edit->placeholderText().isEmpty())
                continue;
            QStyleOptionFrame option;
            option.initFrom(edit);
            option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
            const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                                       .marginsRemoved(edit->textMargins());
            const int room = contents.width() - 4; // the line edit's own two points on each side
            const int needed = metrics.horizontalAdvance(edit->placeholderText());
            if (needed > room)
                cut << describeCut(edit, edit->placeholderText(), needed, room);
        } else if (const auto *popup = qobject_cast<const QComboBox *>(widget)) {
            if (popup->currentText().isEmpty())
                continue;
            QStyleOptionComboBox option;
            option.initFrom(popup);
            option.editable = popup->isEditable();
            const QRect field =
                popup->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, popup);
            const int needed = metrics.horizontalAdvance(popup->currentText());
            if (needed > field.width())
                cut << describeCut(popup, popup->currentText(), needed, field.width());
        }
    }
    return cut;
}

// Widgets a layout placed over one another: pairs of visible widgets of one layout (nested
// layouts included) whose frames intersect.
inline QStringList overlappingWidgets(const QWidget *root)
{
    QStringList overlaps;
    const QList<const QWidget *> owners = widgetTree(root);
    for (const QWidget *owner : owners) {
        if (!owner->isVisible() || !owner->layout())
            continue;
        QList<const QWidget *> placed;
        QList<const QLayout *> layouts{owner->layout()};
        while (!layouts.isEmpty()) {
            const QLayout *layout = layouts.takeFirst();
            for (int i = 0; i < layout->count(); ++i) {
                QLayoutItem *item = layout->itemAt(i);
                if (item->layout())
                    layouts << item->layout();
                else if (item->widget() && item->widget()->isVisible())
                    placed << item->widget();
            }
        }
        for (int i = 0; i < placed.size(); ++i)
            for (int j = i + 1; j < placed.size(); ++j)
                if (placed[i]->geometry().intersects(placed[j]->geometry()))
                    overlaps << QStringLiteral("%1 over %2").arg(placed[i]->objectName(), placed[j]->objectName());
    }
    return overlaps;
}

// While one lives, the program's font is the desktop's set to `points` (0 keeps its usual size),
// as a user with a large desktop font has it; the usual font comes back after.
class DesktopFontSize
{
public:
    explicit DesktopFontSize(int points) : m_usual(QApplication::font())
    {
        if (points <= 0)
            return;
        QFont font = m_usual;
        font.setPointSize(points);
        QApplication::setFont(font);
    }
    ~DesktopFontSize() { QApplication::setFont(m_usual); }
    DesktopFontSize(const DesktopFontSize &) = delete;
    DesktopFontSize &operator=(const DesktopFontSize &) = delete;

private:
    QFont m_usual;
};

} // namespace kavlo::test

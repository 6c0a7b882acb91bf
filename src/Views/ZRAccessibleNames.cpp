#include "Views/ZRAccessibleNames.h"

#include <QEvent>
#include <QObject>
#include <QTextDocument>
#include <QWidget>

namespace {

QString plainToolTip(const QWidget *control)
{
    const QString tip = control->toolTip();
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

class ToolTipNamer : public QObject
{
public:
    explicit ToolTipNamer(QWidget *control) : QObject(control) { control->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ToolTipChange) {
            auto *control = static_cast<QWidget *>(watched);
            control->setAccessibleName(plainToolTip(control));
        }
        return false;
    }
};

} // namespace

namespace zraccess {

void nameAfterToolTip(QWidget *control)
{
    new ToolTipNamer(control);
    control->setAccessibleName(plainToolTip(control));
}

} // namespace zraccess

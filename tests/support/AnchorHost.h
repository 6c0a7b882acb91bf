#pragma once
// A shown window with a button to anchor a popover to and, when asked, another to click or type
// on outside it, as the screens that open popovers have.

#include <QPushButton>
#include <QRect>
#include <QString>
#include <QWidget>

#include <memory>

namespace kavlo::test {

struct AnchorHost
{
    struct Button
    {
        QString text;
        QRect frame; // in the window
    };

    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QPushButton *anchor = nullptr;
    QPushButton *other = nullptr; // none unless asked for

    AnchorHost(const QRect &frame, const Button &anchorButton, const Button &otherButton = {})
    {
        window->setObjectName(QStringLiteral("host"));
        window->setGeometry(frame);
        anchor = addButton(anchorButton, QStringLiteral("anchorButton"));
        if (!otherButton.text.isEmpty())
            other = addButton(otherButton, QStringLiteral("otherButton"));
        window->show();
    }

private:
    QPushButton *addButton(const Button &button, const QString &name)
    {
        auto *made = new QPushButton(button.text, window.get());
        made->setObjectName(name);
        made->setGeometry(button.frame);
        return made;
    }
};

} // namespace kavlo::test

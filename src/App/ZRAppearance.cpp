/*
 * Gives the application a Fusion-based style that answers two style hints itself, and a fixed
 * light palette. The tooltip delay is the one state shared between the style and the public
 * functions: the setter stores it, and the style reads it whenever Qt asks for the hint, so a new
 * value works without installing the style again.
 */
#include "App/ZRAppearance.h"

#include <QApplication>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>

#include <atomic>

namespace {

// Lives outside the style object, so it can be set before or after apply().
std::atomic<int> toolTipDelayMs{ZRAppearance::kToolTipDelayMs};

class ZRStyle : public QProxyStyle
{
public:
    // Naming Fusion as the base keeps the desktop's own style from being wrapped; the proxy takes
    // ownership of it.
    ZRStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == QStyle::SH_ToolTip_WakeUpDelay)
            return toolTipDelayMs.load();
        // A wheel turned over a closed pop-up (to scroll a form, or by accident) would change its
        // choice unseen, and an editor would save it: the wheel goes to what holds the pop-up.
        if (hint == QStyle::SH_ComboBox_AllowWheelScrolling)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QPalette lightPalette()
{
    QPalette palette;
    const QColor window(0xef, 0xf0, 0xf2);
    const QColor text(0x1d, 0x1f, 0x23);
    const QColor disabledText(0x9a, 0x9d, 0xa3);
    // Without a group, setColor sets the active, inactive and disabled colours together.
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(0xf6, 0xf7, 0xf9));
    palette.setColor(QPalette::ToolTipBase, QColor(0xff, 0xfe, 0xe8));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, disabledText);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(0xf7, 0xf7, 0xf8));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Light, Qt::white);
    palette.setColor(QPalette::Midlight, QColor(0xe3, 0xe4, 0xe7));
    palette.setColor(QPalette::Mid, QColor(0xb8, 0xbb, 0xc1));
    palette.setColor(QPalette::Dark, QColor(0x8d, 0x91, 0x98));
    palette.setColor(QPalette::Shadow, QColor(0x4a, 0x4d, 0x52));
    palette.setColor(QPalette::Highlight, QColor(0x2f, 0x6f, 0xd6));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x1f, 0x5f, 0xc4));
    palette.setColor(QPalette::LinkVisited, QColor(0x6a, 0x3f, 0xb5));
    // This must follow the general colours above, which would otherwise overwrite the disabled
    // ones: disabled text ends as 9a9da3, active and inactive text stay 1d1f23.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    return palette;
}

} // namespace

namespace ZRAppearance {

void apply(QApplication &app)
{
    // The application takes ownership of the style, so it is not deleted here.
    app.setStyle(new ZRStyle);
    app.setPalette(lightPalette());
}

int toolTipDelay()
{
    return toolTipDelayMs.load();
}

void setToolTipDelay(int milliseconds)
{
    // A negative value brings back the default, so -1 gives 300; 0 is kept and means no wait.
    toolTipDelayMs.store(milliseconds < 0 ? kToolTipDelayMs : milliseconds);
}

} // namespace ZRAppearance

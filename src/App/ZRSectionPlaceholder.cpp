/*
 * Shows one centred heading on a light background and keeps what the shell sets on it; the refresh
 * and redraw calls only raise one shared counter that can be read back.
 */
#include "App/ZRSectionPlaceholder.h"

#include <QLabel>
#include <QVBoxLayout>

ZRSectionPlaceholder::ZRSectionPlaceholder(const QString &className, const QString &title, QWidget *parent)
    : QWidget(parent), m_className(className), m_title(title)
{
    // Without this a child widget would leave its Window colour unpainted.
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(0xf6, 0xf7, 0xf9));
    setPalette(background);

    auto *heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("placeholderTitle"));
    QFont headingFont = heading->font();
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.8);
    headingFont.setWeight(QFont::DemiBold);
    heading->setFont(headingFont);
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet(QStringLiteral("color: #50555d;"));

    auto *layout = new QVBoxLayout(this);
    // Equal stretches above and below keep the heading in the middle.
    layout->addStretch(1);
    layout->addWidget(heading);
    layout->addStretch(1);
}

void ZRSectionPlaceholder::setPreselectedItemID(const QString &itemID)
{
    m_preselectedItemID = itemID;
}

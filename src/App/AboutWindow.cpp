/*
 * Builds the about sheet once, in the constructor: two pages in a stack, a segmented control above
 * them and a close button below. The version label and the link fields are created without text,
 * so they stay blank until a caller fills them through the public pointers. Every widget ends up
 * under the dialog in Qt's parent tree, so those pointers hold no ownership and are valid only as
 * long as the dialog.
 */
#include "App/AboutWindow.h"

#include "Model/ZRText.h"
#include "Views/ZRImages.h"
#include "Views/ZRSegmentedControl.h"
#include "Views/ZRTrackedHyperlinkView.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The text and target are left to the caller; the object name is what lets a field be found with
// findChild.
ZRTrackedHyperlinkView *linkField(QWidget *parent, const QString &objectName)
{
    auto *field = new ZRTrackedHyperlinkView(parent);
    field->setObjectName(objectName);
    field->setAlignment(Qt::AlignCenter);
    return field;
}

} // namespace

AboutWindow::AboutWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("aboutSheet"));
    setWindowTitle(zrText("About Kavlo"));
    // The selector ties the white background to this dialog's object name, so child widgets don't
    // inherit it; renaming the dialog means changing both strings.
    setStyleSheet(QStringLiteral("QDialog#aboutSheet { background: white; }"));

    aboutTabSelection =
        new ZRSegmentedControl(QStringLiteral("aboutTabSelection"), {zrText("About"), zrText("Components")}, this);
    aboutTabSelection->setSelectedSegment(0);
    aboutTabSelection->hide();

    aboutTabView = new QStackedWidget(this);
    aboutTabView->setObjectName(QStringLiteral("aboutTabView"));

    // The about tab: icon, name, version, the maker's link and the privacy policy.
    aboutAboutTab = new QWidget;
    aboutAboutTab->setObjectName(QStringLiteral("aboutAboutTab"));
    auto *icon = new QLabel(aboutAboutTab);
    icon->setPixmap(ZRImages::pixmap(QStringLiteral("KavloIcon"), QSize(96, 96), devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    auto *name = new QLabel(QStringLiteral("Kavlo"), aboutAboutTab);
    // font() hands back a copy, so the changes take effect only through setFont() below.
    QFont nameFont = name->font();
    nameFont.setPixelSize(24);
    nameFont.setBold(true);
    name->setFont(nameFont);
    name->setAlignment(Qt::AlignCenter);
    auto *tagline = new QLabel(zrText("Home inventory for everything you own"), aboutAboutTab);
    tagline->setAlignment(Qt::AlignCenter);
    tagline->setStyleSheet(QStringLiteral("color: #6b6b6b;"));
    versionNumberTextCtl = new QLabel(aboutAboutTab);
    versionNumberTextCtl->setObjectName(QStringLiteral("versionNumberTextCtl"));
    versionNumberTextCtl->setTextFormat(Qt::PlainText);
    versionNumberTextCtl->setAlignment(Qt::AlignCenter);
    dunmereHyperlink = linkField(aboutAboutTab, QStringLiteral("dunmereHyperlink"));
    privacyPolicyHyperlink = linkField(aboutAboutTab, QStringLiteral("privacyPolicyHyperlink"));
    // An explicit hide() survives showing the dialog, and the layout gives a hidden field no room
    // until show() is called on it.
    privacyPolicyHyperlink->hide();
    auto *aboutLayout = new QVBoxLayout(aboutAboutTab);
    aboutLayout->setSpacing(6);
    aboutLayout->addWidget(icon);
    aboutLayout->addWidget(name);
    aboutLayout->addWidget(tagline);
    aboutLayout->addWidget(versionNumberTextCtl);
    aboutLayout->addSpacing(10);
    aboutLayout->addWidget(dunmereHyperlink);
    aboutLayout->addWidget(privacyPolicyHyperlink);
    aboutLayout->addStretch(1);

    // The components tab: one link per acknowledged package.
    aboutComponentsTab = new QWidget;
    aboutComponentsTab->setObjectName(QStringLiteral("aboutComponentsTab"));
    auto *componentsLayout = new QVBoxLayout(aboutComponentsTab);
    componentsLayout->setSpacing(6);
    auto *thanks = new QLabel(zrText("Kavlo is built on these published packages. Thank you to their authors."),
                              aboutComponentsTab);
    thanks->setWordWrap(true);
    thanks->setAlignment(Qt::AlignCenter);
    componentsLayout->addWidget(thanks);
    componentsLayout->addSpacing(6);
    // Names count from 1 but the list from 0: components_1 is components[0], and components_9 is
    // components[8].
    for (int i = 1; i <= kComponentCount; ++i) {
        auto *field = linkField(aboutComponentsTab, QStringLiteral("components_%1").arg(i));
        components << field;
        componentsLayout->addWidget(field);
    }
    componentsLayout->addStretch(1);

    // The stack takes over both parentless pages here. Their order must match the segments: About
    // is index 0, Components index 1.
    aboutTabView->addWidget(aboutAboutTab);
    aboutTabView->addWidget(aboutComponentsTab);

    closeButton = new QPushButton(zrText("Close"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 14);
    layout->addWidget(aboutTabSelection, 0, Qt::AlignHCenter);
    layout->addWidget(aboutTabView, 1);
    layout->addLayout(buttons);
    // The side margins leave 340 of the 380 pixels for the pages, so long text has to wrap.
    setFixedSize(380, 430);
}

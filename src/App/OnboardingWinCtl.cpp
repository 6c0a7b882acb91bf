/*
 * Creates and lays out the welcome dialog: slides on top, then the text, the sample data button,
 * and a bottom row with the check boxes and the close button. It connects no signals, sets no
 * check states and leaves the text label and the slide view without content, so all of that has to
 * come from outside through the public members. The dialog's size follows its contents.
 */
#include "App/OnboardingWinCtl.h"

#include "App/ZRPlatformServices.h"
#include "Model/ZRText.h"
#include "Views/ZRSlideShowView.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

OnboardingWinCtl::OnboardingWinCtl(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("onboardingSheet"));
    setWindowTitle(zrText("Welcome to Kavlo"));
    // The selector uses the object name set above, so the white background applies to this dialog
    // alone and not to its child widgets; the two names have to stay the same.
    setStyleSheet(QStringLiteral("QDialog#onboardingSheet { background: white; }"));

    onboardSliderView = new ZRSlideShowView(this);
    onboardSliderView->setObjectName(QStringLiteral("onboardSliderView"));
    // The strip's height is added to the 300 pixels, so a change to kDotStripHeight leaves the
    // rest of the view's height as it is.
    onboardSliderView->setFixedSize(560, 300 + ZRSlideShowView::kDotStripHeight);

    onboardingtextCtl = new QLabel(this);
    onboardingtextCtl->setObjectName(QStringLiteral("onboardingtextCtl"));
    onboardingtextCtl->setTextFormat(Qt::PlainText);
    onboardingtextCtl->setWordWrap(true);
    onboardingtextCtl->setAlignment(Qt::AlignCenter);
    onboardingtextCtl->setStyleSheet(QStringLiteral("color: #4a4a4a;"));

    useSampleDataBtn = new QPushButton(zrText("Use Sample Data"), this);
    useSampleDataBtn->setObjectName(QStringLiteral("useSampleDataBtn"));
    // Keeps this button from becoming the default when it gets the focus, which would take Return
    // away from closeButton.
    useSampleDataBtn->setAutoDefault(false);

    hideWelcomeWindow = new QCheckBox(zrText("Show this window at start-up"), this);
    hideWelcomeWindow->setObjectName(QStringLiteral("hideWelcomeWindow"));
    notifyOnUpdatesCheck = new QCheckBox(zrText("Notify me about updates"), this);
    notifyOnUpdatesCheck->setObjectName(QStringLiteral("notifyOnUpdatesCheck"));
    collectDataCheck = new QCheckBox(zrText("Send anonymous usage data"), this);
    collectDataCheck->setObjectName(QStringLiteral("collectDataCheck"));
    collectDataHelpButton = ZRPlatform::makeUsageHelpButton(this);

    closeButton = new QPushButton(zrText("Close"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setDefault(true);

    auto *sample = new QHBoxLayout;
    sample->addStretch(1);
    sample->addWidget(useSampleDataBtn);
    sample->addStretch(1);

    // The row is built from the check box and the help button, so both must exist by now. Adding
    // it to the checks layout hands over its ownership.
    QHBoxLayout *usage = ZRPlatform::usageDataRow(collectDataCheck, collectDataHelpButton);
    auto *checks = new QVBoxLayout;
    checks->setSpacing(4);
    // Check boxes keep to their text's width, so a click beside a caption changes nothing.
    checks->addWidget(hideWelcomeWindow, 0, Qt::AlignLeft);
    checks->addWidget(notifyOnUpdatesCheck, 0, Qt::AlignLeft);
    checks->addLayout(usage);
    auto *bottom = new QHBoxLayout;
    bottom->addLayout(checks, 1);
    bottom->addWidget(closeButton, 0, Qt::AlignBottom);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(12);
    layout->addWidget(onboardSliderView, 0, Qt::AlignHCenter);
    layout->addWidget(onboardingtextCtl);
    layout->addLayout(sample);
    layout->addSpacing(6);
    layout->addLayout(bottom);
    // Holds the dialog at its size hint: the user cannot resize it, and it adapts by itself when a
    // longer text is set.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // A word-wrapped label needs a definite width before its height can be worked out; this one
    // wraps at the 560 pixels of the slide view.
    onboardingtextCtl->setFixedWidth(onboardSliderView->width());
}

#pragma once
// The welcome sheet's widgets: the slide show, the welcome text, the "Use Sample Data" button,
// the three check boxes and the close button. The application delegate fills and answers them.

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;
class ZRSlideShowView;

class OnboardingWinCtl : public QDialog
{
    Q_OBJECT

public:
    explicit OnboardingWinCtl(QWidget *parent = nullptr);

    ZRSlideShowView *onboardSliderView;
    QLabel *onboardingtextCtl;
    QCheckBox *hideWelcomeWindow;    // on: show the sheet at start-up
    QCheckBox *notifyOnUpdatesCheck; // on: automatic update checks
    QCheckBox *collectDataCheck;     // on: usage data sent
    QToolButton *collectDataHelpButton;
    QPushButton *useSampleDataBtn;
    QPushButton *closeButton;
};

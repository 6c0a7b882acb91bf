#pragma once
// The about sheet's widgets: the program's name and version, the maker's and the privacy-policy
// links, and a second tab acknowledging the published packages the program is built on. The
// application delegate fills the links and the version each time it shows the sheet.

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;
class QStackedWidget;
class ZRSegmentedControl;
class ZRTrackedHyperlinkView;

class AboutWindow : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kComponentCount = 9;

    explicit AboutWindow(QWidget *parent = nullptr);

    ZRSegmentedControl *aboutTabSelection;
    QStackedWidget *aboutTabView;
    QWidget *aboutAboutTab;
    QWidget *aboutComponentsTab;
    QLabel *versionNumberTextCtl;
    ZRTrackedHyperlinkView *dunmereHyperlink;
    ZRTrackedHyperlinkView *privacyPolicyHyperlink;
    QList<ZRTrackedHyperlinkView *> components; // components_1 to components_9
    QPushButton *closeButton;
};

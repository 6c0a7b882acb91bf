#pragma once
// The item-value pie's settings popover. Each choice is stored the moment it is made. Only the
// item names in the slice labels change the pie (it redraws at once); the content type, the
// amount and the colour scheme kept here change nothing the user can see, so those controls are
// built and stored as always but not shown: the pie's own bar holds its label kind and colours.

#include <QWidget>

class QCheckBox;
class QGraphicsOpacityEffect;
class ZRSegmentedControl;

class PieChartMenuViewController : public QWidget
{
    Q_OBJECT

public:
    explicit PieChartMenuViewController(QWidget *parent = nullptr);

    // Sets the controls from the stored settings.
    void loadSettings();
    // Content type 0 dims and disables the amount control; 1 and 2 enable it; others change nothing.
    void setValueDisplayTypeBasedOnChartType(int contentType);

    void contentModeChanged();
    void categoryDisplayModeChanged();
    void displayNameModeChanged();
    void colorSchemeChanged();

    // How opaque the amount control is drawn.
    double amountControlOpacity() const;

    ZRSegmentedControl *pieChartContentTypeCtl = nullptr;
    ZRSegmentedControl *amountDisplayMOdeCtl = nullptr;
    QCheckBox *displayCategoryNameCtl = nullptr;
    ZRSegmentedControl *colorSchemeCtl = nullptr;

Q_SIGNALS:
    // The names in the labels were switched (already stored).
    void nameInLabelChanged();

private:
    QGraphicsOpacityEffect *m_amountOpacity = nullptr;
};

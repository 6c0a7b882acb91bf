/*
 * Builds the pie's settings controls, fills them from QSettings and writes each choice back as it
 * is made. The constructor wires every control to a handler and loads the stored state last. A
 * handler reads its control and stores the value; the content type also decides whether the amount
 * control is enabled, and the name switch alone emits a signal. The settings keys are the only
 * state that outlives the popover.
 */
#include "ViewControllers/Charts/PieChartMenuViewController.h"

#include "Model/ZRPieChartData.h"
#include "Model/ZRText.h"
#include "Views/ZRSegmentedControl.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QSettings>
#include <QVBoxLayout>

namespace {

// Segments are stored as doubles, so segment 2 is written as 2.0 and loadSettings() converts it
// back to int. sync() writes the value out now instead of at a later event loop pass.
void storeSegment(const QString &key, int segment)
{
    QSettings settings;
    settings.setValue(key, double(segment));
    settings.sync();
}

} // namespace

PieChartMenuViewController::PieChartMenuViewController(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PieChartMenuViewController"));

    auto *title = new QLabel(zrText("Chart Settings"), this);
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);

    pieChartContentTypeCtl = new ZRSegmentedControl(QStringLiteral("pieChartContentTypeCtl"),
                                                    {zrText("Names"), zrText("Values"), zrText("Shares")}, this);
    connect(pieChartContentTypeCtl, &ZRSegmentedControl::activated, this, [this] { contentModeChanged(); });
    amountDisplayMOdeCtl = new ZRSegmentedControl(QStringLiteral("amountDisplayMOdeCtl"),
                                                  {zrText("None"), zrText("Amount"), zrText("%")}, this);
    connect(amountDisplayMOdeCtl, &ZRSegmentedControl::activated, this, [this] { categoryDisplayModeChanged(); });
    // The control owns the effect once it is installed. Installing another effect on it would
    // delete this one and leave m_amountOpacity dangling.
    m_amountOpacity = new QGraphicsOpacityEffect(amountDisplayMOdeCtl);
    m_amountOpacity->setOpacity(1.0);
    amountDisplayMOdeCtl->setGraphicsEffect(m_amountOpacity);
    displayCategoryNameCtl = new QCheckBox(zrText("Show item names in labels"), this);
    displayCategoryNameCtl->setObjectName(QStringLiteral("displayCategoryNameCtl"));
    connect(displayCategoryNameCtl, &QCheckBox::clicked, this, [this] { displayNameModeChanged(); });
    colorSchemeCtl =
        new ZRSegmentedControl(QStringLiteral("colorSchemeCtl"), {zrText("Colors"), zrText("Shades")}, this);
    connect(colorSchemeCtl, &ZRSegmentedControl::activated, this, [this] { colorSchemeChanged(); });

    // Kept and stored, but nothing outside this popover reads them.
    for (QWidget *inert : {static_cast<QWidget *>(pieChartContentTypeCtl), static_cast<QWidget *>(amountDisplayMOdeCtl),
                           static_cast<QWidget *>(colorSchemeCtl)})
        inert->setVisible(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(8);
    layout->addWidget(title);
    layout->addWidget(pieChartContentTypeCtl);
    layout->addWidget(amountDisplayMOdeCtl);
    layout->addWidget(displayCategoryNameCtl);
    layout->addWidget(colorSchemeCtl);

    // Has to come last: it uses all four controls and, through the amount control's dimming, the
    // opacity effect.
    loadSettings();
}

void PieChartMenuViewController::loadSettings()
{
    const QSettings settings;
    // setChecked() doesn't emit clicked, so loading neither writes the setting back nor emits
    // nameInLabelChanged.
    displayCategoryNameCtl->setChecked(settings.value(zrpie::keys::nameInLabel, true).toBool());
    const int contentType = int(settings.value(zrpie::keys::displayType, 0).toDouble());
    pieChartContentTypeCtl->setSelectedSegment(contentType >= 0 && contentType <= 2 ? contentType : 0);
    const int amount = int(settings.value(zrpie::keys::menuLabelType, 1).toDouble());
    // A missing or out-of-range value falls back to segment 1, so a stored 5 selects "Amount"; the
    // content type above falls back to 0.
    amountDisplayMOdeCtl->setSelectedSegment(amount >= 0 && amount <= 2 ? amount : 1);
    // Any value other than zero selects "Shades": a stored 3 gives segment 1.
    colorSchemeCtl->setSelectedSegment(settings.value(zrpie::keys::menuColorScheme, 0).toDouble() != 0 ? 1 : 0);
    setValueDisplayTypeBasedOnChartType(contentType);
}

void PieChartMenuViewController::setValueDisplayTypeBasedOnChartType(int contentType)
{
    if (contentType == 0) {
        amountDisplayMOdeCtl->setEnabled(false);
        m_amountOpacity->setOpacity(0.5);
    } else if (contentType == 1 || contentType == 2) {
        amountDisplayMOdeCtl->setEnabled(true);
        m_amountOpacity->setOpacity(1.0);
    }
}

double PieChartMenuViewController::amountControlOpacity() const
{
    return m_amountOpacity->opacity();
}

void PieChartMenuViewController::contentModeChanged()
{
    const int segment = pieChartContentTypeCtl->selectedSegment();
    storeSegment(zrpie::keys::displayType, segment);
    // Only the enabled state and opacity change here. The amount's segment and stored value stay,
    // so going from 1 to 0 and back to 1 shows the earlier choice again.
    setValueDisplayTypeBasedOnChartType(segment);
}

void PieChartMenuViewController::categoryDisplayModeChanged()
{
    storeSegment(zrpie::keys::menuLabelType, amountDisplayMOdeCtl->selectedSegment());
}

void PieChartMenuViewController::displayNameModeChanged()
{
    QSettings settings;
    settings.setValue(zrpie::keys::nameInLabel, displayCategoryNameCtl->isChecked());
    settings.sync();
    // Emitted after the value is stored, so a slot that reads the setting already finds the new
    // one.
    Q_EMIT nameInLabelChanged();
}

void PieChartMenuViewController::colorSchemeChanged()
{
    storeSegment(zrpie::keys::menuColorScheme, colorSchemeCtl->selectedSegment());
}

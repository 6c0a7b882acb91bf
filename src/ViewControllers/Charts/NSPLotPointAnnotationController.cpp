/*
 * Shows an amount and its month in a small popover beside a point of a chart. A chart keeps one
 * popover in a slot that it passes to showAnnotation, which creates the popover when the slot is
 * empty and reuses it otherwise. Its text is filled in by a callback at the moment of showing. The
 * optional info button posts a notification with the year and month last given to
 * setValuesWithIntAmount, so these must be set before a click can name the right record.
 */
#include "ViewControllers/Charts/NSPLotPointAnnotationController.h"

#include "Model/ZRChartLog.h"
#include "Model/ZRDateUtilities.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRText.h"
#include "Views/KWTPopover.h"
#include "Views/ZRImageButton.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLocale>

namespace {

constexpr int kWidth = 226;
constexpr int kHeight = 60;
constexpr int kAmountSize = 17;
constexpr int kMonthSize = 12;
constexpr int kSmallestSize = 7;

// A text wider than its line takes a smaller font rather than losing its ends: a long amount (a
// currency of many digits) or a long name would otherwise show cut on both sides.
void fitText(QLabel *label, const QString &text, int pixelSize)
{
    // Starts from the full size on each call, not from the label's current one, so a short text
    // after a long one returns to normal size.
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    // Goes down a pixel at a time, from 17 for an amount, until the text fits the label's width.
    // It stops at 7 even if the text is still too wide.
    while (font.pixelSize() > kSmallestSize && QFontMetrics(font).horizontalAdvance(text) > label->width())
        font.setPixelSize(font.pixelSize() - 1);
    label->setFont(font);
    label->setText(text);
}

} // namespace

NSPLotPointAnnotationController::NSPLotPointAnnotationController(QWidget *parent) : QWidget(parent)
{
    setFixedSize(kWidth, kHeight);
    // A centred line of text across the popover.
    const auto line = [this](const char *name, int pixelSize, QFont::Weight weight, int y, int height) {
        auto *label = new QLabel(this);
        label->setObjectName(QLatin1String(name));
        QFont lineFont = font();
        lineFont.setPixelSize(pixelSize);
        lineFont.setWeight(weight);
        label->setFont(lineFont);
        label->setAlignment(Qt::AlignCenter);
        // A margin of 8 on both sides leaves 226 - 16 = 210 pixels, the width fitText measures
        // against.
        label->setGeometry(8, y, kWidth - 16, height);
        return label;
    };
    amountCtl = line("amountCtl", kAmountSize, QFont::DemiBold, 6, 24);
    monthCtl = line("monthCtl", kMonthSize, QFont::Light, 32, 18);
    QPalette palette = monthCtl->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgbF(0.4f, 0.4f, 0.4f));
    monthCtl->setPalette(palette);
}

void NSPLotPointAnnotationController::showAnnotation(QPointer<KWTPopover> &slot, QWidget *chart, const QPoint &at,
                                                    bool withInfo,
                                                    const std::function<void(NSPLotPointAnnotationController &)> &fill)
{
    // withInfo counts only when the popover is created; a popover reused from the slot keeps the
    // button state it has.
    if (!slot) {
        auto *content = new NSPLotPointAnnotationController;
        if (withInfo)
            content->setInfoFlag(true);
        slot = new KWTPopover(content, chart);
        slot->setCanBecomeKey(true);
        slot->setFillColor(Qt::white);
    }
    slot->setBehavior(KWTPopoverBehaviorTransient);
    // Replaced on each call, so a reused popover shows the values of the latest point. The block
    // keeps its own copy of fill, and whatever fill refers to must still exist when the popover is
    // shown.
    slot->willShowBlock = [fill](KWTPopover *popover) {
        if (auto *content = qobject_cast<NSPLotPointAnnotationController *>(popover->contentViewController()))
            fill(*content);
    };
    // The anchor is a 10 by 10 square centred over the point and ending 5 pixels above it: a point
    // at (100, 50) gives x 95 to 105 and y 35 to 45, so the popover leaves the point itself
    // visible.
    slot->showRelativeToRect(QRectF(at.x() - 5, at.y() - 15, 10, 10), chart, KWTPopoverEdgeAbove);
}

// Returns true only when a popover was on screen and has been released. An empty slot or a hidden
// popover gives false and is left alone, so showAnnotation can use the hidden one again.
bool NSPLotPointAnnotationController::closeAnnotation(QPointer<KWTPopover> &slot)
{
    if (!slot || !slot->isShown())
        return false;
    KWTPopover::release(slot);
    return true;
}

// Can be called repeatedly: a second true keeps the existing button, and false deletes it and
// clears the pointer, so a later true builds a new one.
void NSPLotPointAnnotationController::setInfoFlag(bool showInfo)
{
    m_showInfo = showInfo;
    if (!showInfo) {
        delete infoABoutButton;
        infoABoutButton = nullptr;
        return;
    }
    if (infoABoutButton)
        return;
    infoABoutButton = new ZRImageButton(this);
    infoABoutButton->setObjectName(QStringLiteral("infoABoutButton"));
    infoABoutButton->setButtonType(ZRImageButton::MomentaryChange);
    infoABoutButton->setImageName(QStringLiteral("InfoN"));
    infoABoutButton->setInactiveImageName(QStringLiteral("InfoN"));
    infoABoutButton->setActiveNotKeyWindowImageName(QStringLiteral("InfoN"));
    infoABoutButton->setRolloverImageName(QStringLiteral("InfoR"));
    infoABoutButton->setPressedImageName(QStringLiteral("InfoH"));
    infoABoutButton->setBordered(false);
    infoABoutButton->setFocusPolicy(Qt::NoFocus);
    infoABoutButton->setToolTip(zrText("Show record details"));
    // At the right end, beside the month.
    infoABoutButton->setGeometry(kWidth - 21, kHeight - 35, 14, 14);
    infoABoutButton->setAction([this] { infoABoutButtonHandler(); });
    // A child added to a widget that is already visible stays hidden until it is shown explicitly.
    infoABoutButton->show();
}

void NSPLotPointAnnotationController::setValuesWithIntAmount(const QString &amount, int year, int month,
                                                             const QColor &color)
{
    // Kept for the info button's handler. setValuesWithAmount does not touch them, so after a
    // direct call to it they still name the earlier month.
    m_year = year;
    m_month = month;
    const QString monthName = zrdate::monthLabel(zrdate::dateWithYear(year, month), QLocale::ShortFormat);
    setValuesWithAmount(amount, QString::number(year), monthName, color);
}

// Sets text and colour but keeps each label's weight, since fitText changes only the pixel size.
// Month "Mar" and year "2024" become "Mar 2024".
void NSPLotPointAnnotationController::setValuesWithAmount(const QString &amount, const QString &year,
                                                          const QString &month, const QColor &color)
{
    fitText(amountCtl, amount, kAmountSize);
    QPalette palette = amountCtl->palette();
    palette.setColor(QPalette::WindowText, color);
    amountCtl->setPalette(palette);
    fitText(monthCtl, QStringLiteral("%1 %2").arg(month, year), kMonthSize);
}

// Sends the remembered year and month along with a pointer to this widget, so that the receiver
// knows which annotation asked.
void NSPLotPointAnnotationController::infoABoutButtonHandler()
{
    ZRDetailRecordInfo info;
    info.year = m_year;
    info.month = m_month;
    info.requester = this;
    ZRNotificationCenter::postNotification(ZRNotification::ZR_SHOW_DETAILS, QVariant::fromValue(info));
}

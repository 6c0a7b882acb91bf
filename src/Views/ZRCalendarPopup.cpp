#include "Views/ZRCalendarPopup.h"

#include "Model/ZRClock.h"
#include "Views/ZRColorUtilities.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QLocale>
#include <QScreen>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

ZRCalendarPopup::ZRCalendarPopup(QWidget *parent) : QWidget(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("calendarPopover"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    calendar = new QCalendarWidget(this);
    calendar->setObjectName(QStringLiteral("calendarView"));
    calendar->setGridVisible(false);
    calendar->setMinimumSize(300, 200);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Qt sizes the month button without room for its menu arrow, cutting long month names.
    if (auto *month = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"))) {
        int widest = 0;
        for (int m = 1; m <= 12; ++m)
            widest = std::max(widest, month->fontMetrics().horizontalAdvance(QLocale().standaloneMonthName(m)));
        month->setMinimumWidth(widest + 28);
    }
    const QColor selection = zrcolor::colorFromHex(QStringLiteral("fea71dc0"));
    QPalette palette = calendar->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, selection);
        palette.setColor(group, QPalette::HighlightedText, Qt::black);
    }
    calendar->setPalette(palette);
    layout->addWidget(calendar);
    connect(calendar, &QCalendarWidget::clicked, this, &ZRCalendarPopup::picked);
    connect(calendar, &QCalendarWidget::activated, this, &ZRCalendarPopup::picked);
}

void ZRCalendarPopup::showFor(const QDate &day, QWidget *anchor)
{
    const QDate shown = day.isValid() ? day : ZRClock::today();
    QTextCharFormat today;
    today.setBackground(zrcolor::colorFromHex(QStringLiteral("b4f0fd50")));
    calendar->setDateTextFormat(QDate(), QTextCharFormat());
    calendar->setDateTextFormat(ZRClock::today(), today);
    calendar->setSelectedDate(shown);
    calendar->setCurrentPage(shown.year(), shown.month());
    adjustSize();
    if (anchor)
        placeAbove(anchor);
    show();
    calendar->setFocus();
}

void ZRCalendarPopup::placeAbove(QWidget *anchor)
{
    const QSize size = sizeHint();
    const QPoint topLeft = anchor->mapToGlobal(QPoint(0, 0));
    QPoint at(topLeft.x() + anchor->width() / 2 - size.width() / 2, topLeft.y() - size.height());
    const QScreen *screen = anchor->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    if (available.isValid()) {
        if (at.y() < available.top())
            at.setY(topLeft.y() + anchor->height());
        at.setX(std::clamp(at.x(), available.left(), std::max(available.left(), available.right() - size.width())));
    }
    move(at);
}

void ZRCalendarPopup::openForField(QPointer<ZRCalendarPopup> &popup, QWidget *owner, QLineEdit *field, QWidget *anchor)
{
    if (!popup) {
        popup = new ZRCalendarPopup(owner);
        QObject::connect(popup, &ZRCalendarPopup::datePicked, field,
                         [field](const QDate &day) { field->setText(dateText(day)); });
    }
    popup->showFor(readDate(field->text()).value_or(QDate()), anchor);
}

void ZRCalendarPopup::picked(const QDate &day)
{
    hide();
    if (day.isValid())
        emit datePicked(day);
}

QString ZRCalendarPopup::dateFormat()
{
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // A two-digit year reads back in the wrong century.
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

QString ZRCalendarPopup::timeFormat()
{
    return QLocale().timeFormat(QLocale::ShortFormat);
}

QString ZRCalendarPopup::dateText(const QDate &day)
{
    return day.isValid() ? QLocale().toString(day, dateFormat()) : QString();
}

QString ZRCalendarPopup::timeText(const QTime &time)
{
    return time.isValid() ? QLocale().toString(time, timeFormat()) : QString();
}

std::optional<QDate> ZRCalendarPopup::readDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QLocale locale;
    for (const QString &format : {dateFormat(), locale.dateFormat(QLocale::ShortFormat), QStringLiteral("yyyy-MM-dd")}) {
        QDate day = locale.toDate(trimmed, format);
        // A two-digit year is this century's.
        if (day.isValid() && !format.contains(QLatin1String("yyyy")) && day.year() < 2000)
            day = day.addYears(100);
        if (day.isValid())
            return day;
    }
    return std::nullopt;
}

std::optional<QTime> ZRCalendarPopup::readTime(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QLocale locale;
    for (const QString &format : {timeFormat(), QStringLiteral("H:mm"), QStringLiteral("h:mm AP"), QStringLiteral("h:mmAP")}) {
        const QTime time = locale.toTime(trimmed, format);
        if (time.isValid())
            return time;
    }
    return std::nullopt;
}

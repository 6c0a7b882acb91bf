#include "Views/ZRCalendarPopup.h"

#include "Model/ZRClock.h"
#include "Model/ZRDateUtilities.h"
#include "Model/ZRStringUtilities.h"
#include "Model/ZRText.h"
#include "Views/ZRColorUtilities.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QLocale>
#include <QScreen>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The data file writes years 1 to 9999: a date before the first or after the last would come
// back as no date at all.
const QDate kFirstStorableDay(1, 1, 1);
const QDate kLastStorableDay(9999, 12, 31);

} // namespace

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
    // Its own range reaches 4714 BC, so a picked day could be one the data file cannot keep.
    calendar->setDateRange(kFirstStorableDay, kLastStorableDay);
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
    // A two-digit year reads back in the wrong century.
    return zrdate::shortDateFormat();
}

QString ZRCalendarPopup::timeFormat()
{
    return QLocale().timeFormat(QLocale::ShortFormat);
}

QString ZRCalendarPopup::dateText(const QDate &day)
{
    return zrdate::shortDateText(day);
}

QString ZRCalendarPopup::timeText(const QTime &time)
{
    return time.isValid() ? QLocale().toString(time, timeFormat()) : QString();
}

namespace {

// A year typed before the first ("-0001" reads in the four-digit form) is no date to keep.
bool storable(const QDate &day)
{
    return day.isValid() && day >= kFirstStorableDay && day <= kLastStorableDay;
}

// `format` reading a day and a month typed with or without a leading zero: "dd" and "MM" read
// two digits only, so 1.3.2027 was no date where the locale writes 01.03.2027.
QString withOneOrTwoDigitDayAndMonth(const QString &format)
{
    QString relaxed;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        qsizetype j = i + 1;
        if (c == QLatin1Char('\'')) { // a quoted literal, kept as it is
            const qsizetype end = format.indexOf(QLatin1Char('\''), j);
            j = end < 0 ? format.size() : end + 1;
        } else {
            while (j < format.size() && format.at(j) == c)
                ++j;
        }
        const bool twoDigits = j - i == 2 && (c == QLatin1Char('d') || c == QLatin1Char('M'));
        relaxed += twoDigits ? QString(c) : format.mid(i, j - i);
        i = j;
    }
    return relaxed;
}

// `text` read with `format`, a date format whose year has two digits. The year is widened before
// the date is read: to the year of those last two digits nearest to today's that is at most 20
// years ahead, so "98" is 1998 and a 29 February of "00" is one of 2000, which a year read as
// 1900 would refuse.
std::optional<QDate> readDateWithTwoDigitYear(const QString &text, const QString &format, const QLocale &locale)
{
    // The numeric sections of the format in order (days and months as numbers, the year); which
    // of them is the year.
    int numericSections = 0;
    int yearSection = -1;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) { // a quoted literal
            const qsizetype end = format.indexOf(QLatin1Char('\''), i + 1);
            i = end < 0 ? format.size() : end + 1;
            continue;
        }
        qsizetype j = i;
        while (j < format.size() && format.at(j) == c)
            ++j;
        if (c == QLatin1Char('y'))
            yearSection = numericSections++;
        else if ((c == QLatin1Char('d') || c == QLatin1Char('M')) && j - i <= 2)
            ++numericSections;
        i = j;
    }
    // The runs of digits of the text stand for those sections, one to one.
    QList<QPair<qsizetype, qsizetype>> runs;
    for (qsizetype i = 0; i < text.size();) {
        if (!text.at(i).isDigit()) {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < text.size() && text.at(j).isDigit())
            ++j;
        runs.append({i, j - i});
        i = j;
    }
    if (yearSection < 0 || runs.size() != numericSections || runs.at(yearSection).second != 2)
        return std::nullopt;
    const qsizetype at = runs.at(yearSection).first;
    const int lastTwo = text.at(at).digitValue() * 10 + text.at(at + 1).digitValue();
    const int thisYear = ZRClock::today().year();
    int year = thisYear - thisYear % 100 + lastTwo;
    if (year > thisYear + 20)
        year -= 100;
    else if (year <= thisYear - 80)
        year += 100;
    QString widened = text;
    widened.replace(at, 2, QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')));
    QString wideFormat = format;
    wideFormat.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    const QDate day = locale.toDate(widened, wideFormat);
    if (!day.isValid())
        return std::nullopt;
    return day;
}

} // namespace

std::optional<QDate> ZRCalendarPopup::readDate(const QString &text)
{
    // Arabic locales write direction marks between the parts (1\u200F/3\u200F/2027), which no one
    // types: the text and the format are compared without them.
    const QString trimmed = zrstring::withoutDirectionMarks(text).trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QLocale locale;
    for (const QString &shown : {dateFormat(), locale.dateFormat(QLocale::ShortFormat), QStringLiteral("yyyy-MM-dd")}) {
        const QString format = withOneOrTwoDigitDayAndMonth(zrstring::withoutDirectionMarks(shown));
        if (!format.contains(QLatin1String("yyyy"))) {
            if (const auto day = readDateWithTwoDigitYear(trimmed, format, locale))
                return day;
            continue;
        }
        const QDate day = locale.toDate(trimmed, format);
        if (day.isValid())
            return storable(day) ? std::optional<QDate>(day) : std::nullopt;
    }
    return std::nullopt;
}

QString ZRCalendarPopup::notADateMessage(const QString &text)
{
    // A long text pasted into the field is quoted by its start: whole, the message would stand
    // taller than the screen, its advice cut off.
    return zrText("\"%1\" is not a date: type it as %2 or pick it in the calendar.")
        .arg(zrstring::boundedText(text, 40, 1), dateText(ZRClock::today()));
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

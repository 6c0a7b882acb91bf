/*
 * Shows the store's exchange rates in a one-column table, or a message when the table has no rows.
 * The constructor works out the sorted codes and loads the table once; the table then calls back
 * into this object, its delegate, for the row count, the cells and the row kind. The number of
 * rows comes from the store's rates, while m_foreignCodes decides which currency a row stands for.
 * The store is held by reference and has to outlive the widget.
 */
#include "App/ExchangerateVC.h"

#include "Model/ZRData.h"
#include "Model/ZRLenientNumbers.h"
#include "Model/ZRText.h"
#include "Views/DXTableView.h"
#include "Views/KWTPopover.h"
#include "Views/ZRCellViews.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include <algorithm>

ExchangerateVC::ExchangerateVC(ZRData &store, QWidget *parent) : QWidget(parent), m_store(store)
{
    setObjectName(QStringLiteral("ExchangerateVC"));

    QSettings settings;
    // An absent key gives an invalid QVariant, so a stored 0 counts as a real choice of no
    // fraction digits and is not replaced by the default.
    const QVariant stored = settings.value(kMaxDecimalsKey);
    maxDecimalPlaces = stored.isValid() ? stored.toInt() : kDefaultMaxDecimals;
    sortedCurrency = codesSortedByFullName(m_store);
    // Has to be filled before reloadData below, because viewForTableColumn finds its currency
    // through this list.
    m_foreignCodes = sortedCurrency;
    if (m_store.localCurrency)
        m_foreignCodes.removeAll(m_store.localCurrencyCode);

    auto *title = new QLabel(zrText("Exchange rates"), this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(15);
    title->setFont(titleFont);

    hostCurrencyLbl = new QLabel(this);
    hostCurrencyLbl->setObjectName(QStringLiteral("hostCurrencyLbl"));
    hostCurrencyLbl->setTextFormat(Qt::PlainText);
    hostCurrencyLbl->setStyleSheet(QStringLiteral("color: #6b6b6b;"));
    if (m_store.localCurrency)
        hostCurrencyLbl->setText(m_store.localCurrency->FullName);

    tableView = new DXTableView(this);
    tableView->setObjectName(QStringLiteral("tableView"));
    tableView->setColumnIdentifiers({XchLogCellView::cellIdentifier});
    tableView->horizontalHeader()->hide();
    tableView->horizontalHeader()->setStretchLastSection(true);
    tableView->setFrameShape(QFrame::NoFrame);
    tableView->setRowHeight(30);
    tableView->setSelectionMode(QAbstractItemView::NoSelection);
    tableView->setDelegate(this);

    closeButton = new QPushButton(zrText("Close"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    connect(closeButton, &QPushButton::clicked, this, &ExchangerateVC::closeAction);

    auto *heading = new QHBoxLayout;
    heading->addWidget(title);
    heading->addStretch(1);
    heading->addWidget(hostCurrencyLbl);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    emptyLabel = new QLabel(this);
    emptyLabel->setObjectName(QStringLiteral("emptyLabel"));
    emptyLabel->setTextFormat(Qt::PlainText);
    emptyLabel->setWordWrap(true);
    emptyLabel->setAlignment(Qt::AlignCenter);
    emptyLabel->setStyleSheet(QStringLiteral("color: #6b6b6b;"));
    emptyLabel->setText(noRatesReason(m_store));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 10);
    layout->addLayout(heading);
    layout->addWidget(tableView, 1);
    layout->addWidget(emptyLabel, 1);
    layout->addLayout(buttons);

    // The rows are loaded first, since their number decides which of the table and the message is
    // visible. Both have the same stretch in the layout, and the hidden one takes no space.
    tableView->reloadData();
    const bool empty = tableView->numberOfRows() == 0;
    tableView->setVisible(!empty);
    emptyLabel->setVisible(empty);
    resize(400, empty ? 200 : 440);
}

QString ExchangerateVC::noRatesReason(const ZRData &store)
{
    if (!store.exchangeRates.isEmpty())
        return QString();
    // Without a code there is nothing to name, so the text points to the region settings instead;
    // with one, such as EUR, the code fills the %1 of the second message.
    if (store.localCurrencyCode.isEmpty())
        return zrText("There are no exchange rates to show: your system's region settings "
                      "name no currency. Choose a region with a currency (LC_MONETARY) and "
                      "start Kavlo again.");
    return zrText("There are no exchange rates to show: Kavlo has no rates for your "
                  "region's currency (%1).")
        .arg(store.localCurrencyCode);
}

// The comparison dereferences the entry of each code, so supportedCurrencies must hold no null
// pointers. The stable sort leaves codes with equal full names in the order keys() gave them.
QStringList ExchangerateVC::codesSortedByFullName(const ZRData &store)
{
    QStringList codes = store.supportedCurrencies.keys();
    std::stable_sort(codes.begin(), codes.end(), [&store](const QString &a, const QString &b) {
        return store.supportedCurrencies.value(a)->FullName < store.supportedCurrencies.value(b)->FullName;
    });
    return codes;
}

QString ExchangerateVC::toDecimalExchRateString(double rate, int decimals)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const QString point = locale.decimalPoint();
    // A rate that needs no more digits than allowed is written in its shortest exact form:
    // asking for more digits than a double holds would print binary noise.
    const QString shortest = locale.toString(rate, 'f', QLocale::FloatingPointShortest);
    const qsizetype pointAt = shortest.indexOf(point);
    // Counts the digits after the decimal mark. For "1.0825" the length is 6 and the mark is at 1,
    // so 6 - 1 - 1 = 4 digits, and with 5 allowed the text is returned as it is. "110" has no mark
    // and counts as 0 digits, while 0.1234567 has 7 and goes on to decimalText.
    const qsizetype shortestDigits = pointAt < 0 ? 0 : shortest.size() - pointAt - point.size();
    if (shortestDigits <= decimals)
        return shortest;
    // At most that many digits: trailing zeros of the fraction go, and a bare decimal point.
    return zrnumbers::decimalText(rate, decimals, locale);
}

QPixmap ExchangerateVC::currencyBadge(const QString &code, const QSize &size, qreal devicePixelRatio)
{
    // The pixmap is allocated in device pixels and then given its ratio, so the drawing below
    // stays in logical units: a 24 x 16 badge at ratio 2 has 48 x 32 pixels.
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    if (code.isEmpty())
        return pixmap;
    // A steady colour per code, the same on every run.
    uint hash = 0;
    // Unsigned arithmetic wraps on overflow, so a code of any length is fine. "EUR" (69, 85, 82)
    // gives 69, then 2224, then 69026, and 69026 % 360 makes the hue 266.
    for (const QChar c : code)
        hash = hash * 31 + c.unicode();
    const QColor plate = QColor::fromHsv(int(hash % 360), 120, 175);

    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(0.5, 0.5, size.width() - 1.0, size.height() - 1.0), 3, 3);
    painter.fillPath(path, plate);
    QFont font = painter.font();
    font.setBold(true);
    // A 16-pixel badge gets 9-pixel letters; very low badges stop at 6, as a pixel size must stay
    // above zero.
    font.setPixelSize(std::max(6, size.height() * 9 / 16));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 0, size.width(), size.height()), Qt::AlignCenter, code.left(3));
    return pixmap;
}

// A row outside the list gives an empty string rather than an assertion, which viewForTableColumn
// relies on.
QString ExchangerateVC::codeForRow(int row) const
{
    return m_foreignCodes.value(row);
}

int ExchangerateVC::numberOfRowsInTableView(ZRViewBasedTableView *)
{
    return int(m_store.exchangeRates.size());
}

QWidget *ExchangerateVC::viewForTableColumn(ZRViewBasedTableView *table, int column, int row)
{
    if (table->columnIdentifier(column) != XchLogCellView::cellIdentifier)
        return nullptr;
    const QString code = codeForRow(row);
    const ZRM_CurrencyPtr currency = m_store.supportedCurrencies.value(code);
    auto *cell = qobject_cast<XchLogCellView *>(table->makeViewWithIdentifier(XchLogCellView::cellIdentifier));
    if (!cell)
        return nullptr;
    // A code without a currency leaves a blank row. All four fields are cleared, so nothing stays
    // behind if the cell has shown another currency.
    if (!currency) {
        cell->currencyName->clear();
        cell->currencySymbol->clear();
        cell->exchangeRate->clear();
        cell->currencyFlag->clear();
        return cell;
    }
    cell->currencyName->setText(currency->FullName);
    cell->currencySymbol->setText(currency->Symbol);
    // The badge takes its letters and colour from ImageName, not from the code used for the
    // lookups.
    cell->currencyFlag->setImage(currencyBadge(currency->ImageName, QSize(24, 16), devicePixelRatioF()));
    // Looking the rate up with constFind keeps a missing rate apart from a rate of 0: the first
    // leaves the field blank, the second is written out. The local symbol goes directly in front,
    // so "$" and 1.0825 become "$1.0825".
    const auto rate = m_store.exchangeRates.constFind(code);
    const QString localSymbol = m_store.localCurrency ? m_store.localCurrency->Symbol : QString();
    cell->exchangeRate->setText(rate == m_store.exchangeRates.cend()
                                    ? QString()
                                    : QStringLiteral("%1%2").arg(localSymbol,
                                                                 toDecimalExchRateString(rate->exchangeRate,
                                                                                         maxDecimalPlaces)));
    return cell;
}

std::optional<ZRRowViewKind> ExchangerateVC::rowViewForRow(ZRViewBasedTableView *, int)
{
    return ZRRowViewKind::XchRowView;
}

void ExchangerateVC::closeAction()
{
    KWTPopover::closePopoverShowing(this);
}

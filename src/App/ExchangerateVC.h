#pragma once
// The exchange-rate popover: a read-only list of every supported currency other than the local
// one, in name order, with its badge, name, symbol and what one unit of it costs in local money.
// It shows the rates the store holds; it neither edits nor refreshes them.

#include "Views/DXTableViewDelegate.h"

#include <QLabel>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

class DXTableView;
class QPushButton;
class ZRData;

class ExchangerateVC : public QWidget, public DXTableViewDelegate
{
    Q_OBJECT

public:
    // Settings key: the most fraction digits a rate shows (absent: 5).
    static inline const QString kMaxDecimalsKey = QStringLiteral("MaxExchangeRateDecimals");
    static constexpr int kDefaultMaxDecimals = 5;

    explicit ExchangerateVC(ZRData &store, QWidget *parent = nullptr);

    DXTableView *tableView;
    QLabel *hostCurrencyLbl;
    // Shown instead of the empty table: why there are no rates.
    QLabel *emptyLabel;
    QPushButton *closeButton;

    QStringList sortedCurrency; // every supported code, by full name
    int maxDecimalPlaces = kDefaultMaxDecimals;

    // The rate in the current locale's digits, at most `decimals` fraction digits, no grouping.
    static QString toDecimalExchRateString(double rate, int decimals);
    // Every code of the table, ordered by full name (plain, case-sensitive comparison).
    static QStringList codesSortedByFullName(const ZRData &store);
    // Why a store without exchange rates shows none; null when it has rates.
    static QString noRatesReason(const ZRData &store);
    // The currency's badge: its code on a coloured plate.
    static QPixmap currencyBadge(const QString &code, const QSize &size, qreal devicePixelRatio = 1.0);

    // The code shown in `row`: the sorted codes without the local currency's.
    QString codeForRow(int row) const;

    int numberOfRowsInTableView(ZRViewBasedTableView *table) override;
    QWidget *viewForTableColumn(ZRViewBasedTableView *table, int column, int row) override;
    std::optional<ZRRowViewKind> rowViewForRow(ZRViewBasedTableView *table, int row) override;

public Q_SLOTS:
    void closeAction();

private:
    ZRData &m_store;
    QStringList m_foreignCodes;
};

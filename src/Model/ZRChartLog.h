#pragma once
// One point of a value-history chart: the values of one year and month.

#include "Model/ZRM_ZRLog.h"

#include <QDate>
#include <QMetaType>
#include <QString>
#include <QtGlobal>

class ZRChartLog
{
public:
    qint32 year = 0;
    qint32 month = 0;             // 1 to 12
    double assets = 0;
    double liabilities = 0;
    double zr = 0;                // the value the line chart draws

    // A snapshot's totals; zr is worked out from assets and liabilities, so a stale stored zr
    // never reaches the chart.
    static ZRChartLog initWithZRLog(const ZRM_ZRLog &log);
    // One item's value, carried in zr; assets and liabilities stay 0.
    static ZRChartLog initWithAssetLog(const ZRM_CategoryLog &log);
    static ZRChartLog initWithLiabilityLog(const ZRM_CategoryLog &log);

    bool operator==(const ZRChartLog &) const = default;
};

// One bar of the annual chart: a year taken from the value snapshots, or a year the trend predicts.
class ZRAnnualLog
{
public:
    bool isTrendPoint = false;
    double assets = 0;            // for a trend year, the predicted value
    double liabilities = 0;       // 0 for a trend year
    qint32 year = 0;
    QDate date;                   // carried along; the annual chart leaves it unset
    QString note;

    double netValue() const { return assets - liabilities; }
    bool operator==(const ZRAnnualLog &) const = default;
};

// The year and month of a value snapshot that a chart's point details ask to open.
class ZRDetailRecordInfo
{
public:
    qint32 year = 0;
    qint32 month = 0; // 1 to 12
    // The annotation that asks, so that only the chart showing it opens an editor (null: any).
    const void *requester = nullptr;

    bool operator==(const ZRDetailRecordInfo &) const = default;
};
Q_DECLARE_METATYPE(ZRDetailRecordInfo)

#pragma once
// The supported currencies and the rates between them; built by the store, never stored.

#include <QString>

#include <memory>

class ZRM_Currency
{
public:
    ZRM_Currency() = default;
    ZRM_Currency(const QString &symbol, const QString &shortName, const QString &fullName, const QString &imageName,
                 double exchRate)
        : ShortName(shortName), FullName(fullName), Symbol(symbol), ImageName(imageName), exchangeRate(exchRate)
    {
    }

    QString ShortName;          // ISO 4217 code
    QString FullName;
    QString Symbol;
    QString ImageName;          // image resource, named by the code
    double exchangeRate = 0.0;  // units of this currency one euro buys
};
using ZRM_CurrencyPtr = std::shared_ptr<ZRM_Currency>;

class ZRM_ExchangeRate
{
public:
    ZRM_ExchangeRate() = default;
    ZRM_ExchangeRate(const QString &shortName, double exchRate) : ShortName(shortName), exchangeRate(exchRate) {}

    QString ShortName;
    double exchangeRate = 0.0;  // units of the local currency one unit of this currency is worth
};

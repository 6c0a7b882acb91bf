#pragma once
// The value-log screen: the value snapshots in a table of their own, with add, edit and delete
// in its bar and a warning button that appears when the exchange rates could not be refreshed.
// Nothing in the shell shows it yet; it is complete on its own.

#include <QPointer>
#include <QString>
#include <QWidget>

class KWTPopover;
class ZRData;
class ZRImageButton;
class ZRValueLogTable;

class TableBaseViewController : public QWidget
{
    Q_OBJECT

public:
    explicit TableBaseViewController(ZRData &store, QWidget *parent = nullptr);
    ~TableBaseViewController() override;

    ZRValueLogTable *valueLog = nullptr;
    ZRImageButton *warningButton = nullptr;
    QPointer<KWTPopover> KWTSimpleAlert;

    QString warningMessage;
    bool showWarning = false;
    bool hasSelectedRecord() const;

    // On "ExchangeRateParserDone": the warning shows while the rates are out of date.
    void exchangeRateNotificationHandler();
    // Shows the warning's message once and hides the button.
    void warningClickHandler();
    void refreshClickHandler();

private:
    ZRData &m_store;
};

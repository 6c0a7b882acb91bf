#pragma once
// The three message popovers: a short message written by the opener, the warning shown instead of
// the value-record editor while there are no items, and the offer to open the user manual.

#include <QUrl>
#include <QWidget>

class QLabel;
class QPushButton;

// A message written by the opener into `alertCtl`. It has no button: its popover's behaviour or
// the opener closes it.
class SimpleAlertViewController : public QWidget
{
    Q_OBJECT

public:
    explicit SimpleAlertViewController(QWidget *parent = nullptr);

    QLabel *alertCtl;
};

class NoCategoriesWarningViewController : public QWidget
{
    Q_OBJECT

public:
    explicit NoCategoriesWarningViewController(QWidget *parent = nullptr);

    QLabel *messageLabel;
    QPushButton *closeButton;

public Q_SLOTS:
    void closeHandler();
};

class AskManualDownload : public QWidget
{
    Q_OBJECT

public:
    explicit AskManualDownload(QWidget *parent = nullptr);

    // Settings key of the manual's address.
    static inline const QString kUserManualURLKey = QStringLiteral("userManualURL");
    // Where the user manual (a PDF document) is published: the setting, else the maker's copy.
    static QUrl userManualUrl();

    QLabel *questionLabel;
    QPushButton *yesButton;
    QPushButton *cancelButton;

public Q_SLOTS:
    // Opens the manual, then closes.
    void yesClick();
    void cancelClick();
};

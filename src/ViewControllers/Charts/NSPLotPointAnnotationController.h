#pragma once
// The small popover content that names a clicked chart point: the amount in the plot's colour and
// the month and year. The line chart adds an info button that asks for the value snapshot of that
// month; the other charts show the two labels only.

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;
class ZRImageButton;

class NSPLotPointAnnotationController : public QWidget
{
    Q_OBJECT

public:
    explicit NSPLotPointAnnotationController(QWidget *parent = nullptr);

    // Adds (or removes) the info button.
    void setInfoFlag(bool showInfo);
    bool showInfo() const { return m_showInfo; }

    // The line chart's form: "Mar 2015" from the year and month, which are kept for the button.
    void setValuesWithIntAmount(const QString &amount, int year, int month, const QColor &color);
    // The other charts' form: the month text then the year text; year and month stay unset.
    void setValuesWithAmount(const QString &amount, const QString &year, const QString &month, const QColor &color);

    // Posts "ZR_SHOW_DETAILS" with the year and month, naming this annotation as the requester.
    void infoABoutButtonHandler();

    int year() const { return m_year; }
    int month() const { return m_month; }

    QLabel *amountCtl = nullptr;
    QLabel *monthCtl = nullptr;
    ZRImageButton *infoABoutButton = nullptr;

private:
    bool m_showInfo = false;
    int m_year = 0;
    int m_month = 0;
};

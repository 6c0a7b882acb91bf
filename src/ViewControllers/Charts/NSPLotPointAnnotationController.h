#pragma once
// The small popover content that names a clicked chart point: the amount in the plot's colour and
// the month and year. The line chart adds an info button that asks for the value snapshot of that
// month; the other charts show the two labels only.

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class KWTPopover;
class QLabel;
class ZRImageButton;

class NSPLotPointAnnotationController : public QWidget
{
    Q_OBJECT

public:
    explicit NSPLotPointAnnotationController(QWidget *parent = nullptr);

    // A chart's annotation popover, held in `slot`: made on first use (owned by `chart`, with the
    // info button when `withInfo`), filled by `fill` each time it shows, and shown above the
    // point `at` of `chart`.
    static void showAnnotation(QPointer<KWTPopover> &slot, QWidget *chart, const QPoint &at, bool withInfo,
                               const std::function<void(NSPLotPointAnnotationController &)> &fill);
    // Lets go of the annotation held in `slot` when it is shown; whether it was.
    static bool closeAnnotation(QPointer<KWTPopover> &slot);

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

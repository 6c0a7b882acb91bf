#pragma once
// The cell views of the list tables: small widgets that give the screens named access to their
// parts (outlets) and draw nothing themselves. A screen's table delegate gets one with
// makeViewWithIdentifier(cellIdentifier) and fills the outlets: texts, pictures, tooltips,
// visibility. What goes into them (texts, formats, pictures) is the screen's business.
//
// Text outlets are plain-text labels that end in "…" when too long; editable ones are table
// fields. Outlets are guarded pointers: a part that goes away reads as null.

#include "Views/TKNTokenField.h"
#include "Views/ZRImageView.h"
#include "Views/ZRTableTextField.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>

#include "Views/DXAvatarImageView.h"
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QWidget>

class QVBoxLayout;

// A one-line plain-text label for cells (never rich text: names come from the user). A text of
// several lines (a description pasted with its line breaks) shows on one line, its breaks as
// spaces, and ends in "…" where it is too long; text() keeps it as it was given.
class ZRCellLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ZRCellLabel(QWidget *parent = nullptr);

    // The text as the label shows it: each line break (\n, \r, \r\n, U+2028, U+2029) a space.
    static QString oneLine(const QString &text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // A text cut short at the label's end reads whole under the pointer, where the label has no
    // tooltip of its own.
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // QLabel's hint for the text, made the size of that text on one line.
    QSize oneLineHint(const QSize &labelHint) const;
};

// A cell view of the given identifier from the kit's cell classes, or null for an unknown one.
QWidget *zrMakeCellView(const QString &identifier);

// A cell whose row leads with a name (the main line) over a description (the grey line). The
// cell classes lay them out with their other parts.
class ZRTitledCellView : public QWidget
{
    Q_OBJECT

public:
    explicit ZRTitledCellView(QWidget *parent = nullptr);

    QPointer<ZRCellLabel> nameField;
    QPointer<ZRCellLabel> descField;

protected:
    // The name over the description, centred in the row's height.
    QVBoxLayout *titleStack() const;
};

class CatLogCellView : public QWidget
{
    Q_OBJECT

public:
    static inline const QString cellIdentifier = QStringLiteral("CatLogCell");
    explicit CatLogCellView(QWidget *parent = nullptr);

    QPointer<ZRCellLabel> logDate;
    QPointer<ZRCellLabel> logAmount;
};

// The value-entry cell of the value-record editor: its value text is orange for an asset,
// pink-red for a liability and grey while the value is a pre-filled suggestion.
class ZRCategoryLogCellView : public QWidget
{
    Q_OBJECT

public:
    static inline const QString cellIdentifier = QStringLiteral("ZRELogCategoryCell");
    explicit ZRCategoryLogCellView(QWidget *parent = nullptr);

    QPointer<ZRCellLabel> categoryLabel;
    QPointer<ZRTableTextField> valueLabel;

    static QColor assetColor();
    static QColor liabilityColor();
    static QColor prePopulatedColor();

    // Plain flag accessors: they leave the colour as it is.
    bool isAsset() const { return m_isAsset; }
    void setIsAsset(bool isAsset) { m_isAsset = isAsset; }
    bool isPrePopulated() const { return m_isPrePopulated; }
    void setIsPrePopulated(bool isPrePopulated) { m_isPrePopulated = isPrePopulated; }

    // Set the flag and recolour the value text.
    void setAsAsset(bool isAsset);
    void setPrepulated(bool prePopulated);

    QColor valueTextColor() const;

private:
    void applyValueColor();

    bool m_isAsset = true;
    bool m_isPrePopulated = true;
};

// A titled row with a value at its end.
class ZRTitledValueCellView : public ZRTitledCellView
{
    Q_OBJECT

public:
    explicit ZRTitledValueCellView(QWidget *parent = nullptr);

    QPointer<ZRCellLabel> valueField;
};

class ZRLocCellView : public ZRTitledValueCellView
{
    Q_OBJECT

public:
    static inline const QString cellIdentifier = QStringLiteral("LocCell");
    explicit ZRLocCellView(QWidget *parent = nullptr) : ZRTitledValueCellView(parent) {}
};

class ZRTagSelectionCellView : public QWidget
{
    Q_OBJECT

public:
    static inline const QString cellIdentifier = QStringLiteral("ZRTagSelectionCell");
    explicit ZRTagSelectionCellView(QWidget *parent = nullptr);

    QPointer<ZRCellLabel> tagNameLabel;
    QPointer<ZRImageView> tagImage;
    QPointer<QCheckBox> tagCheckBox;
};

// A record row of the line chart's settings: the name and, for the chosen record, a check mark.
class LnChartSettCellView : public QWidget
{
    Q_OBJECT

public:
    static inline const QString cellIdentifier = QStringLiteral("LnChartSettCell");
    static inline const QString checkMark = QStringLiteral("\u2713");
    explicit LnChartSettCellView(QWidget *parent = nullptr);

    QPointer<ZRCellLabel> categoryNameLabel;
    QPointer<ZRCellLabel> categorySelected;
};

class ZRCollectionCellView : public ZRTitledValueCellView
{
    Q_OBJECT

public:
    static inline const QString cellIdentifier = QStringLiteral("CollectionCell");
    explicit ZRCollectionCellView(QWidget *parent = nullptr) : ZRTitledValueCellView(parent) {}
};

class ZRDateCellView : public QWidget
{
    Q_OBJECT

public:
    static inline const QString cellIdentifier = QStringLiteral("ZRDateCell");
    explicit ZRDateCellView(QWidget *parent = nullptr);

    QPointer<ZRCellLabel> valueLabel;
};

class ZRDocCellView : public ZRTitledCellView
{
    Q_OBJECT

public:
    static inline const QString cellIdentifier = QStringLiteral("DocCell");
    explicit ZRDocCellView(QWidget *parent = nullptr);

    QPointer<ZRImageView> iconField;
    QPointer<ZRCellLabel> dateField;
    QPointer<ZRImageView> primaryDocStar;
    QPointer<ZRCellLabel> typeField;
};

// The item cell of every item list.
class ZRCategoryCellView : public ZRTitledCellView
{
    Q_OBJECT

public:
    static inline const QString cellIdentifier = QStringLiteral("CategoryCell");
    explicit ZRCategoryCellView(QWidget *parent = nullptr);

    QPointer<TKNTokenField> tokenField;
    QPointer<ZRImageView> thumbnailView;
    QPointer<ZRCellLabel> valueField;
    QPointer<ZRImageView> loanTagView;
    QUrl url;
    QString fileType;
};

class ZRJournalCellView : public ZRTitledCellView
{
    Q_OBJECT

public:
    static inline const QString cellIdentifier = QStringLiteral("JournalCell");
    explicit ZRJournalCellView(QWidget *parent = nullptr);

    QPointer<ZRCellLabel> monthField;
    QPointer<ZRCellLabel> yearField;
    QPointer<ZRCellLabel> dayField;
    QPointer<ZRCellLabel> amountField;
};

// The value-record row of the dashboard.
class ZRCellView : public QWidget
{
    Q_OBJECT

public:
    static inline const QString cellIdentifier = QStringLiteral("MainCell");
    explicit ZRCellView(QWidget *parent = nullptr);

    QPointer<ZRCellLabel> zrField;  // net value
    QPointer<ZRCellLabel> asField;  // assets
    QPointer<ZRCellLabel> lbField;  // liabilities
    QPointer<ZRCellLabel> yearField;
    QPointer<ZRCellLabel> monthField;
    // The row's edit and delete buttons.
    QPointer<QToolButton> editButton;
    QPointer<QToolButton> deleteButton;
    QPointer<ZRImageView> calendarImageView;
    QPointer<ZRCellLabel> commentField;
};

class ZRTagCellView : public ZRTitledCellView
{
    Q_OBJECT

public:
    static inline const QString cellIdentifier = QStringLiteral("TagCell");
    explicit ZRTagCellView(QWidget *parent = nullptr);

    QPointer<ZRImageView> tagView;
};

// The category (room) row: name and description.
class ZRRoomCellView : public ZRTitledCellView
{
    Q_OBJECT

public:
    static inline const QString cellIdentifier = QStringLiteral("RoomCell");
    explicit ZRRoomCellView(QWidget *parent = nullptr);
};

class PackingCellView : public ZRTitledCellView
{
    Q_OBJECT

public:
    static inline const QString cellIdentifier = QStringLiteral("PackingCell");
    explicit PackingCellView(QWidget *parent = nullptr);
};

class ZRContactCellView : public ZRTitledCellView
{
    Q_OBJECT

public:
    static inline const QString cellIdentifier = QStringLiteral("ContactCell");
    explicit ZRContactCellView(QWidget *parent = nullptr);

    // Screens set its picture and border themselves.
    QPointer<DXAvatarImageView> photoField;
};

class LoanCellView : public ZRTitledCellView
{
    Q_OBJECT

public:
    static inline const QString cellIdentifier = QStringLiteral("LoanCell");
    explicit LoanCellView(QWidget *parent = nullptr);

    QPointer<ZRCellLabel> monthField;  // the loan date
    QPointer<ZRCellLabel> yearField;
    QPointer<ZRCellLabel> dayField;
    QPointer<DXAvatarImageView> photoField; // the borrower
    QPointer<ZRImageView> calendarImageView;
    QPointer<ZRCellLabel> rmonthField;  // the return date
    QPointer<ZRCellLabel> ryearField;
    QPointer<ZRCellLabel> rdayField;
    QPointer<ZRImageView> rcalendarImageView;
    QPointer<ZRImageView> itemImageView;
};

class DashWarrantyCellView : public ZRTitledCellView
{
    Q_OBJECT

public:
    static inline const QString cellIdentifier = QStringLiteral("DashWarrantyCell");
    explicit DashWarrantyCellView(QWidget *parent = nullptr);

    QPointer<ZRCellLabel> warrantyInfoField;
    QPointer<ZRCellLabel> expireTSField;
};

// A row of the bulk photo import panel: the picture, the editable mapping text and the button
// the panel connects to its item picker.
class BulkCellView : public QWidget
{
    Q_OBJECT

public:
    static inline const QString cellIdentifier = QStringLiteral("BulkImportCell");
    explicit BulkCellView(QWidget *parent = nullptr);

    QPointer<ZRTableTextField> mapTo;
    QPointer<ZRImageView> imageThumbnail;
    QPointer<QPushButton> selectInventoryItemButton;

public Q_SLOTS:
    // Connected to nothing that acts: it has no effect.
    void newItemCheck(QObject *sender = nullptr);
};

class XchLogCellView : public QWidget
{
    Q_OBJECT

public:
    static inline const QString cellIdentifier = QStringLiteral("XchCell");
    explicit XchLogCellView(QWidget *parent = nullptr);

    QPointer<ZRCellLabel> currencyName;
    QPointer<ZRCellLabel> exchangeRate;
    QPointer<ZRImageView> currencyFlag;
    QPointer<ZRCellLabel> currencySymbol;
};

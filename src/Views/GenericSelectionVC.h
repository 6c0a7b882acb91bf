#pragma once
// The picker that screens show in a popover to choose one record or tick several: a title, a
// search field narrowing the list as the user types, rows with an avatar, a name, a subtitle and
// (multi-select) a check box. It never closes its popover: it posts "GenericSelectSelected" or
// "GenericSelectClosed" with itself as the object, and the screen whose popover holds this very
// picker reads the outcome and closes it.
//
// Callers configure it in their popover's will-show block: setSelectionRecords, setUnknownImageName,
// setMultiSelect, optionally setBorderWidth and setRadius, setViewTitle, then reloadData.

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class DXAvatarImageView;
class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// One candidate row. The caller keeps the records and reads `isSelected` afterwards.
class GenericSelectionRecord
{
public:
    QString ID;       // the ID of the record the row stands for
    QString name;     // the row's title, and what the search matches
    QString subtitle; // the second line
    QImage image;     // the avatar; null for none
    bool isSelected = false;
    QVariant obj;     // the model object, for the caller's use
};
using GenericSelectionRecordPtr = std::shared_ptr<GenericSelectionRecord>;

// The picker's table: fixed-height rows whose cells are widgets made on demand for the visible
// rows and reused as the list scrolls. Reports every mouse-down on a row (a double click twice).
class GenericSelTableView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit GenericSelTableView(QWidget *parent = nullptr);

    std::function<int()> numberOfRows;
    std::function<QWidget *(int row)> viewForRow; // null: the row shows no cell

    int rowHeight() const { return m_rowHeight; }
    void setRowHeight(int height);
    int rowCount() const { return m_rowCount; }
    int selectedRow() const { return m_selectedRow; }

    void reloadData();
    // A cell put aside for reuse under `identifier` (its object name), or null.
    QWidget *makeViewWithIdentifier(const QString &identifier);
    // The cell shown for `row`, or null; never makes one.
    QWidget *viewAtRow(int row) const;
    // The row whose cell holds `view`, or -1.
    int rowForView(const QWidget *view) const;
    // The row at `y` in the viewport, or -1 below the last row.
    int rowAt(int y) const;
    QRect rectOfRow(int row) const;

Q_SIGNALS:
    void didClickedRow(int row);

protected:
    bool viewportEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutCells();
    void recycle(int row);
    void updateScrollRange();

    QHash<int, QWidget *> m_cells;
    QList<QWidget *> m_reusable;
    int m_rowCount = 0;
    int m_rowHeight = 48;
    int m_selectedRow = -1;
    int m_hoveredRow = -1;
};

// The row's cell.
class GenericSelCellView : public QWidget
{
    Q_OBJECT

public:
    explicit GenericSelCellView(QWidget *parent = nullptr);

    QLabel *nameField;
    QLabel *descField;
    DXAvatarImageView *photoField;
    QCheckBox *selectCtl;
};

class GenericSelectionVC : public QWidget
{
    Q_OBJECT

public:
    explicit GenericSelectionVC(QWidget *parent = nullptr);

    QString ViewTitle;
    QList<GenericSelectionRecordPtr> selectionRecords;
    // The outcome: appended to by a single-select click and by select-and-close, never emptied.
    QList<GenericSelectionRecordPtr> selectedRecords;
    // The named image for a record without image ("Empty", "UnknownContact"; "" shows none).
    QString unknownImageName;
    bool multiSelect = false;
    float Radius = 0;        // the avatars' corner radius when above 0
    float BorderWidth = 2.0; // 0 also hides the avatar of a record without image
    bool selectionMade = false;

    void setSelectionRecords(const QList<GenericSelectionRecordPtr> &records) { selectionRecords = records; }
    void setUnknownImageName(const QString &name) { unknownImageName = name; }
    void setMultiSelect(bool multi) { multiSelect = multi; }
    void setRadius(float radius) { Radius = radius; }
    void setBorderWidth(float width) { BorderWidth = width; }
    void setViewTitle(const QString &title) { ViewTitle = title; }

    // Shows the buttons of the mode, the title, and the list under the search.
    void reloadData();

    // The records the table shows: those matching the search, else all.
    QList<GenericSelectionRecordPtr> shownRecords() const;

    // Whether `name` contains `search`, ignoring case and accents.
    static bool nameMatches(const QString &name, const QString &search);

    QLabel *titleLabel;
    QLineEdit *searchField;
    QAbstractScrollArea *mainScrollView;
    GenericSelTableView *mainTableView;
    QPushButton *selectBtn;
    QPushButton *closeBtn;
    QPushButton *closeBtn2;

public Q_SLOTS:
    void searchAction();
    void selectionCheckBoxHandler(QAbstractButton *sender);
    void selectAndClose();
    void closeClick();
    void closeBtnClick();
    void tableViewDidClickedRow(int row);

protected:
    void showEvent(QShowEvent *event) override;

private:
    int numberOfRows();
    QWidget *viewForRow(int row);
    void post(const QString &name);

    QString m_searchText;
    std::optional<QList<GenericSelectionRecordPtr>> m_filtered;
};

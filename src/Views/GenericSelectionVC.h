#pragma once
// The picker that screens show in a popover to choose one record or tick several: a title, a
// search field narrowing the list as the user types, rows with an avatar, a name, a subtitle and
// (multi-select) a check box. It never closes its popover: it posts "GenericSelectSelected" or
// "GenericSelectClosed" with itself as the object, and the screen whose popover holds this very
// picker reads the outcome and closes it.
//
// Callers configure it in their popover's will-show block: setSelectionRecords, setUnknownImageName,
// setMultiSelect, optionally setBorderWidth and setRadius, setViewTitle, then reloadData.
//
// The list is a HoverTableView that reports each click on a row; every row is drawn as a
// GenericSelRowView. GenericItemSelectionVC is the same picker with two differences (see there).

#include "Views/DXTableViewDelegate.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <memory>
#include <optional>

class DXAvatarImageView;
class HoverTableView;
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
    // Where the avatar is read from when `image` is null: only once the row comes into sight, off
    // the GUI thread, so a picker of thousands of pictured records opens at once.
    QString imagePath;
    bool isSelected = false;
    QVariant obj;     // the model object, for the caller's use
};
using GenericSelectionRecordPtr = std::shared_ptr<GenericSelectionRecord>;

// The picker's rows for `records`, null entries left out: each row takes its record's ID, its title
// and subtitle from the record's `name` and `subtitle` members, and what `fill` adds (picture,
// choice, object).
template<class Record, class Fill>
QList<GenericSelectionRecordPtr> zrSelectionRows(const QList<std::shared_ptr<Record>> &records, QString Record::*name,
                                                 QString Record::*subtitle, Fill fill)
{
    QList<GenericSelectionRecordPtr> rows;
    for (const std::shared_ptr<Record> &record : records) {
        if (!record)
            continue;
        auto row = std::make_shared<GenericSelectionRecord>();
        row->ID = record->ID;
        row->name = (*record).*name;
        row->subtitle = (*record).*subtitle;
        fill(record, *row);
        rows << row;
    }
    return rows;
}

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

class GenericSelectionVC : public QWidget, public DXTableViewDelegate, public HoverTableViewDelegate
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

    // The row's cell when it is in sight, else null.
    GenericSelCellView *cellAtRow(int row) const;

    QLabel *titleLabel;
    QLineEdit *searchField;
    QAbstractScrollArea *mainScrollView;
    HoverTableView *mainTableView;
    QPushButton *selectBtn;
    QPushButton *closeBtn;
    QPushButton *closeBtn2;

    // The table's questions and its click report.
    int numberOfRowsInTableView(ZRViewBasedTableView *table) override;
    QWidget *viewForTableColumn(ZRViewBasedTableView *table, int column, int row) override;
    std::optional<ZRRowViewKind> rowViewForRow(ZRViewBasedTableView *table, int row) override;
    void tableView(QTableView *table, int row) override;

public Q_SLOTS:
    void searchAction();
    void selectionCheckBoxHandler(QAbstractButton *sender);
    void selectAndClose();
    void closeClick();
    void closeBtnClick();
    void tableViewDidClickedRow(int row);

protected:
    // How a picker differs from the standard one.
    struct Variant
    {
        const char *className;
        bool checkBoxRowFromTag;         // the check box's row is the one stored when its cell was filled
        bool placeholderAlwaysShown;     // a record without image always shows the placeholder avatar
    };
    GenericSelectionVC(const Variant &variant, QWidget *parent);
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void post(const QString &name);
    void showAvatar(GenericSelCellView *cell, const GenericSelectionRecord &record);
    // A picture read off the GUI thread: the rows in sight waiting for `path` show it.
    void showLateImage(const QString &path);

    Variant m_variant;
    QString m_searchText;
    std::optional<QList<GenericSelectionRecordPtr>> m_filtered;
};

// The twin picker: the same properties, buttons, notifications and behaviour, except that its
// check box finds its record by the row stored in the box when the cell was filled, and that a
// record without image always shows the placeholder avatar, whatever the border width.
class GenericItemSelectionVC : public GenericSelectionVC
{
    Q_OBJECT

public:
    explicit GenericItemSelectionVC(QWidget *parent = nullptr);
};

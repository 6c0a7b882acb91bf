#pragma once
// What the Items screen's detail panel shows for an item, as texts, and which of the screen's
// commands a selection turns on or off. No widget here: the panel and the screen apply these.

#include "Model/ZRM_Model.h"

#include <QHash>
#include <QLocale>
#include <QString>

// The texts of the detail panel; a property the item lacks (or a linked record that no longer
// exists) leaves its text empty.
struct ZRItemDetailTexts
{
    QString name;
    QString description;
    QString quantity;
    QString serial;
    QString yearMade;
    QString condition;
    QString purchasePrice;
    QString purchaseDate;
    QString make;
    QString model;
    QString material;
    QString weight;
    QString purchasedFrom;
    QString warrantyIssuer;
    QString warrantyTerm;
    QString warrantyContract;
    QString notes;
    QString heir;
    QString room;
    QString collection;
    QString location;
    bool trackValue = false;

    // `locale` gives the number and date forms and, when the data set names no weight unit,
    // the unit (kg under the metric system, lb otherwise).
    static ZRItemDetailTexts forItem(const QV_InventoryItem &item, const ZRM_Model *model,
                                     const QLocale &locale = QLocale());

    // The money text of the panel: at most 2 fraction digits, negatives in `negativeFormat`
    // ("(¤00.0)" when null).
    static QString toCurrencyString(double amount, const QString &negativeFormat = QString());
    // The date in the locale's medium style (Mar 5, 2017), no time.
    static QString mediumDate(const QDateTime &date, const QLocale &locale = QLocale());
    // The weight unit the panel shows.
    static QString weightUnit(const ZRM_Model *model, const QLocale &locale = QLocale());
    // The unit every weight is named in when the data set names none: lb under the US customary
    // system, kg elsewhere (the UK's imperial locale weighs in kilograms).
    static QString localeWeightUnit(const QLocale &locale = QLocale());
};

// Enabled, visible and checked states of the Items screen's controls after a selection change,
// keyed by the controls' object names. A control not named keeps its state.
struct ZRControlStates
{
    QHash<QString, bool> enabled;
    QHash<QString, bool> visible;
    QHash<QString, bool> checked;
    QHash<QString, QString> imageNames; // the normal image of an image button

    void merge(const ZRControlStates &other);
};

namespace zritemselection {

// The object names of the loan menu items, enabled and disabled together.
inline const QStringList loanMenuItems{QStringLiteral("loanEditMenu"), QStringLiteral("loanDeleteMenu"),
                                       QStringLiteral("loanReturnMenu")};

// The item table: one row fills the panel and offers the tabs' add commands; none or several
// clear it. Several rows still offer adding to a packing list.
ZRControlStates forItemRows(int selectedCount);

enum class Tab { Journal, Events, Loans };
// A journal, event or loan row selected (or not): the tab's edit and delete buttons, and for
// loans the loan menu items.
ZRControlStates forTabRows(Tab tab, bool hasSelection);

// The documents tab. Before the preview: what any selected row turns on (or no row off); a
// selected row hides the image editing offer until the preview brings it.
ZRControlStates forDocumentRows(bool anySelected);
// A selected document with a file path: its file commands come on.
ZRControlStates forDocumentWithFile();
// After a preview was made: the image editing offer only for JPEG and PNG files that the image
// reader knows as pictures (`isPicture`), so a file merely named so is not offered to the editor.
ZRControlStates forDocumentPreview(const QString &path, bool isPicture);
// While the preview of a file is read: the well waits empty, without the note that there is none.
ZRControlStates forDocumentPreviewReading();
// The file gave no preview after all: the note that there is none.
ZRControlStates forDocumentWithoutPreview();

} // namespace zritemselection

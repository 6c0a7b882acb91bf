#pragma once
// The estate report: for every heir (a contact that some item names as its heir), or for one, the
// contact's name, address, phone and e-mail; with the item list, each heir on pages of its own
// with the items left to them (category and location, value, an optional photo), a line for the
// heir's signature and the total; without it, a contact sheet of the heirs.

#include "ViewControllers/Reports/Print/ZRReportBodyWalk.h"

class ZRData;

struct ZREstateReportOptions
{
    QString heirID;              // empty: every heir
    bool addInventoryItemList = true;
    bool showItemPhoto = false;
};

class EstateReport : public ZRWalkedReport
{
public:
    struct Item
    {
        QString name;
        double value = 0;        // as printed: whole currency units
        QString place;           // "Office - Home", one of the two, or empty
        QString photoPath;       // the item's main document, else its first; empty without one
        bool hasDocument = false;
    };
    struct Heir
    {
        QString ID;
        QString name;
        QString address;         // on one line: "Street 1, Town"
        QString phone;
        QString email;
        QList<Item> items;       // in the data set's item order
    };

    // Reads the heirs, their items, values, places and documents (under the store's lock) into
    // the report's own records; call on the main thread. `heirName` is shown on the title page.
    EstateReport(ZRData &store, ZRReportPaper paper, const ZRReportTitles &titles, const QString &heirName,
                 const ZREstateReportOptions &options);

    const ZREstateReportOptions &options() const { return m_options; }
    const QList<Heir> &heirs() const { return m_heirs; }
    // The heir's total: the sum of the values printed in their list.
    static double totalOf(const Heir &heir);

    // "\n" becomes ", ": an address written on several lines prints on one.
    static QString flatLine(const QString &text);

private:
    void walkBody(ZRReportBodyWalk &walk) const override;
    void walkItemList(ZRReportBodyWalk &walk) const;
    void walkContactSheet(ZRReportBodyWalk &walk) const;

    ZREstateReportOptions m_options;
    QList<Heir> m_heirs;
};

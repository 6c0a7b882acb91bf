#pragma once
// The Collections screen: the collections of the data set with the value of each, and the items
// of the selected one, on the organiser frame. Collections are added and edited in
// EditCollection; deleting one leaves its items' collectionID as it was.

#include "Model/ZRM_OrganiserRecords.h"
#include "ViewControllers/Organisers/ZROrganiserVC.h"

#include <QHash>

class CollectionsVC : public ZROrganiserListVC<ZRM_Collections>
{
    Q_OBJECT

public:
    explicit CollectionsVC(ZRData &store, QWidget *parent = nullptr);

    // Collection ID to the value of its items, as last computed (every collection, searched or not).
    const QHash<QString, double> &valueDict() const { return m_valueDict; }
    void calculateValues();

protected:
    void willReload() override { calculateValues(); }
    void fillMasterCell(QWidget *cell, const ZROrganiserRecord &record) override;
    QWidget *makeRecordEditor(const ZROrganiserRecord &record) override;
    void deleteFromStore(const RecordPtr &collection) override;

private:
    QHash<QString, double> m_valueDict;
};

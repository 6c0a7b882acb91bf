#pragma once
// The item picker of the packing screens (the packing lists and their editor), in a popover this
// object holds: every item of the data set not already shown, in the data set's order, with its
// thumbnail, several at a time. A choice closes the picker and then goes to `chosen`; the
// picker's own close closes it with no choice.

#include "Views/GenericSelectionVC.h"

#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>

class KWTPopover;
class QWidget;
class ZRData;

class ZRPackingItemPicker : public QObject
{
    Q_OBJECT

public:
    ZRPackingItemPicker(const ZRData &store, QObject *parent);
    ~ZRPackingItemPicker() override;

    // Gets the chosen items, in the order offered; an empty choice comes too.
    std::function<void(const QList<GenericSelectionRecordPtr> &)> chosen;

    // The popover while the picker is open.
    KWTPopover *popover() const;
    // Shows the picker beside `anchor` offering the items not in `shownIDs` and returns true;
    // while it is shown, closes it instead and returns false.
    bool toggle(QWidget *anchor, const QSet<QString> &shownIDs);
    void close();

private:
    void pickerSelected(const QVariant &object);
    void pickerClosed(const QVariant &object);

    const ZRData &m_store;
    QPointer<KWTPopover> m_popover;
};

#pragma once
// The Items screen's detail panel: the selected item's data, read-only, with the buttons that
// edit the item, show its value history and look it up on the web. The screen hands it the
// selected item (or none); the texts come from ZRItemDetailTexts.

#include "Model/QV_InventoryItem.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

class KWTPopover;
class ZRCellLabel;
class ZRData;
class ZRImageButton;

class ZRItemDetailPanel : public QWidget
{
    Q_OBJECT

public:
    explicit ZRItemDetailPanel(ZRData &store, QWidget *parent = nullptr);

    QV_InventoryItemPtr selectedInventoryItem() const { return m_item; }
    // Shows the item, or clears the panel for none.
    void setSelectedInventoryItem(const QV_InventoryItemPtr &item);
    // Fills the panel from the selected item; with none it only clears it.
    void setInventoryDetails();
    // Empties every field, unticks the value check box and hides the item buttons.
    void clearInventoryDetails();

    // The value fields, named as the screen knows them.
    QPointer<QLabel> nameCtl;
    QPointer<QLabel> descriptionCtl;
    QPointer<ZRCellLabel> quantityCtl;
    QPointer<ZRCellLabel> serialCtl;
    QPointer<ZRCellLabel> yearmadeCtl;
    QPointer<ZRCellLabel> conditionCtl;
    QPointer<ZRCellLabel> purchasepriceCtl;
    QPointer<ZRCellLabel> purchaseDateCtl;
    QPointer<ZRCellLabel> makeCtl;
    QPointer<ZRCellLabel> modelCtl;
    QPointer<ZRCellLabel> materialLabel;
    QPointer<ZRCellLabel> weightLabel;
    QPointer<ZRCellLabel> purchasedFromCtl;
    QPointer<ZRCellLabel> warrantyIssuerCtl;
    QPointer<ZRCellLabel> warrantyTermCtl;
    QPointer<ZRCellLabel> warrantyContractCtl;
    QPointer<QLabel> noteCtl;
    QPointer<ZRCellLabel> heirLabel;
    QPointer<ZRCellLabel> roomCtl;
    QPointer<ZRCellLabel> collectionCtl;
    QPointer<ZRCellLabel> locationCtl;
    QPointer<QCheckBox> trackValue;
    QPointer<QPushButton> editButton;
    QPointer<QPushButton> openInSafariBtn;
    QPointer<ZRImageButton> assetLogsButton;

    // The search address (a setting; absent: kDefaultWebSearchAddress), to which the item's words
    // are added as the query "q".
    static inline const QString kWebSearchAddressKey = QStringLiteral("webSearchURL");
    static constexpr const char *kDefaultWebSearchAddress = "https://duckduckgo.com/";
    // The web address the look-up button opens for an item: a search for its name, make and model.
    static QUrl webSearchUrl(const QV_InventoryItem &item);

Q_SIGNALS:
    // The edit button: the screen opens the item editor.
    void editButtonClicked();
    // The value-history button: the screen opens or closes the item's value history.
    void showAssetLogsClicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void build();
    QList<QLabel *> textFields() const;

    ZRData &m_store;
    QV_InventoryItemPtr m_item;
    QPointer<KWTPopover> m_messagePopover;
};

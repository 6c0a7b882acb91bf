#pragma once
// The item editor: the form in which the user adds an inventory item or changes one, shown in a
// KWTPopover by every screen that lists items. The form changes no record until Save; Save
// writes the item, saves behind "Saving ..." and posts "AssetCategorySave" (after "dataReFetched")
// or, for a new item, "NewInventoryRecordSave". The editor never closes its popover after a save:
// the screen that opened it does, on those notifications. After a failed save the change stays in
// memory for the next Save; closing the editor then takes it back (see ZRUnsavedChange).

#include "Model/QV_InventoryItem.h"
#include "Model/ZRItemForm.h"
#include "Model/ZRM_Currency.h"
#include "Model/ZRM_DocumentRecords.h"
#include "Model/ZRM_Model.h"
#include "Model/ZRM_OrganiserRecords.h"

#include "Views/TKNTokenField.h"
#include "Views/ZRCalendarPopup.h"
#include "Views/ZRUnsavedChange.h"

#include <QDateTime>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>

class CustomizableTabView;
class ZRData;
class KWTPopover;
class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class EditAssetCategoryViewController : public QWidget, public TKNTokenFieldDelegate
{
    Q_OBJECT

public:
    // Builds the form from the data set as it is now; setValues fills it.
    explicit EditAssetCategoryViewController(ZRData &store, QWidget *parent = nullptr);
    ~EditAssetCategoryViewController() override;

    ZRData &store() const { return m_store; }

    // A popover as every opener makes it: key, white, closed only by the program, with a
    // will-show block that hands over `item` (none for a new one) and fills the form.
    static KWTPopover *newEditorPopover(ZRData &store, const QV_InventoryItemPtr &item, QObject *parent = nullptr);

    QV_InventoryItemPtr assetRecord;     // none for a new item until Save creates it
    bool isNewItemRecord = false;        // the last save created the item
    QString editedItemInventoryItemID;   // the item the last save stored

    QPointer<KWTPopover> KWTSelectionPopover; // the tag picker while it exists
    QPointer<ZRCalendarPopup> calendarPopover; // the purchase-date picker, made on first use
    // The picker's calendar; none before the picker is first made.
    QCalendarWidget *calendarView() const;

    QStringList tokenFieldArray;              // tag names shown as tokens
    ZRRecordList<ZRM_Tags> tokenObjectArray;  // the tags behind them, side by side (none: no tag)

    // Also shows the item's tags at once, so that the form asks its popover for the room they take.
    void setAssetRecord(const QV_InventoryItemPtr &item);
    // Fills the form from assetRecord (or for a new item). Openers call it before each showing.
    void setValues();

    // The amount as money in the local currency with at most two fraction digits; negative
    // amounts in `format`, "(¤00.0)" when it is null.
    static QString toCurrencyString(double amount, const QString &format = QString());
    static QString trimWhitespace(const QString &text);

    // The date as the purchase-date field writes it.
    static QString dateFormatterString(const QDateTime &date);
    // The weight unit named beside the weight: the data set's own, else by the locale.
    static QString weightUnitFor(const QString &dataSetUnit, const QLocale &locale);
    // The picture of a tag colour in the tag picker ("blueTag" ... "whiteTag").
    static QString tagImageName(const QString &hexColorString);

    // Controls, named as the form's outlets (also their object names).
    QLabel *titleLabel = nullptr;
    CustomizableTabView *tabView = nullptr;
    QLineEdit *categoryNameCtl = nullptr;
    QLineEdit *categoryDescCtl = nullptr;
    QLineEdit *serialNumber = nullptr;
    QLineEdit *notes = nullptr;
    QLineEdit *quantity = nullptr;
    QLineEdit *weight = nullptr;
    QLabel *weightUnitLabel = nullptr;
    QLineEdit *materialType = nullptr;
    QLineEdit *condition = nullptr;
    QLineEdit *make = nullptr;
    QLineEdit *model = nullptr;
    QLineEdit *yearMade = nullptr;
    QLineEdit *warrantyIssuer = nullptr;
    QLineEdit *warrantyContract = nullptr;
    QLineEdit *purchasedFrom = nullptr;
    QLineEdit *warrantyTerm = nullptr;
    QLineEdit *purchasePriceCtl = nullptr;
    QLineEdit *purchaseDateCtl = nullptr;
    QPushButton *dateButton = nullptr;
    QLabel *aFieldName = nullptr;
    QLabel *bFieldName = nullptr;
    QLabel *cFieldName = nullptr;
    QLabel *dFieldName = nullptr;
    QLineEdit *aField = nullptr;
    QLineEdit *bField = nullptr;
    QLineEdit *cField = nullptr;
    QLineEdit *dField = nullptr;
    QCheckBox *trackValues = nullptr;
    QCheckBox *depreciableCtl = nullptr;
    QLabel *depLabel = nullptr;
    QLineEdit *percentCtl = nullptr;
    QComboBox *locNamesPopup = nullptr;
    QComboBox *roomNamesPopup = nullptr;
    QComboBox *heirNamesPopup = nullptr;
    QComboBox *collectionNamesPopup = nullptr;
    QComboBox *tokenNamesPopup = nullptr;
    QPushButton *addTokenButton = nullptr;
    TKNTokenField *tokenField = nullptr;
    QPushButton *selectTagsBtn = nullptr;
    QCheckBox *foreignCurrencyCheck = nullptr;
    QComboBox *currencyCombo = nullptr;
    QLabel *flagImageView = nullptr;
    QLabel *errorLabel = nullptr;
    QPushButton *saveButton = nullptr;
    QPushButton *cancelButton = nullptr;

    // TKNTokenFieldDelegate
    void didClickOnToken(TKNTokenField *field) override;

public Q_SLOTS:
    void saveButtonClick();
    void cancelButtonClick();
    void locationChange();
    void roomChange();
    void heirChange();
    void collectionChange();
    void datButtonClick();
    void didSelectDate(const QDate &date);
    void trackValuesChanged();
    void depreciableChange();
    void deprChange();
    void foreignCurrencyClick();
    void currencyChange();
    void addTokenCLick();
    void selectTagsHandler();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    ZRData &m_store;
    ZRUnsavedChange m_unsaved;
    void buildForm();
    void fillMenus();
    // The record menus and the tag tokens as the data set holds them now, with the choices kept.
    void refreshRecordMenus();
    // The custom fields' captions and the weight unit, as the data set names them.
    void showFieldNames(const ZRM_Model &model);
    void genericSelect_Selected(const QVariant &object);
    void genericSelect_Closed(const QVariant &object);
    void updateTagFieldValues();
    void showTagSelection();
    void showTokens();
    // The tokens of the item's tags that the data set holds, in the item's order.
    void showTagsOf(const QV_InventoryItem &item);
    // Makes the tab view tall enough for every line of its pages: the tokens on the General page,
    // a custom caption wrapped over lines on the Details page.
    void makeRoomForLines();
    void showError(const QString &text);
    // Shows `text` about `field`, with the page holding it in front and the keyboard in it.
    void refuse(QLineEdit *field, const QString &text);
    // The money text of the rate field for the current depreciationRate.
    QString percentText(double rate) const;
    ZRItemFormNumberTexts numberTexts() const;
    void rememberShown(ZRItemFormNumberTexts::Field &field, const QString &text, const ZRNumber &stored);

    ZRMAssetLocationPtr newLocRow;
    ZRM_RoomsPtr newRoomRow;
    ZRM_ContactPtr newHeirRow;
    ZRM_CollectionsPtr newCollectionRow;
    QDateTime purchaseTS;
    bool isDepreciable = false;
    double depreciationRate = 0.0;
    ZRRecordList<ZRM_CategoryDocument> assignedDocuments;

    // What setValues showed in the number fields, and the numbers behind it.
    ZRItemFormNumberTexts m_shown;
    // The item as the form last showed or wrote it: what changed in it since (a phone's sync) and
    // not in the form stays when the form is saved.
    std::optional<QV_InventoryItem> m_asOpened;
};

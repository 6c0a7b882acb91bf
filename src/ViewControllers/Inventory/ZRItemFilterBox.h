#pragma once
// The filter box shared by the Items screen and the screens that embed an item filter: four
// pop-ups (asset location, category, collection, packing list), a token field of tags whose click
// opens a tag picker, a clear button, an on/off button that opens and closes the box, and a search
// field. The choices are record IDs kept in the box and in the settings under five keys behind a
// prefix; the box filters nothing itself, its owner reads the IDs and narrows its own list.
//
// What follows a choice differs by owner: the subclasses say it in filtersChanged(),
// filtersCleared(), searchChanged() and visibilityChanged(). Main thread only.

#include "Model/ZRItemRowSource.h"
#include "Model/ZRM_Model.h"
#include "Views/TKNTokenField.h"

#include <QEasingCurve>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class DXHoverButton;
class KWTPopover;
class QAbstractAnimation;
class QComboBox;
class QFrame;
class QGraphicsOpacityEffect;
class QLineEdit;
class ZRData;

// A spring as a timed animation with an overshooting curve.
struct ZRSpring
{
    int durationMs;
    QEasingCurve curve;

    // Faster springs settle sooner; bounciness 0 does not overshoot.
    static ZRSpring withSpeed(double speed, double bounciness);
};

class ZRItemFilterBox : public QWidget, public TKNTokenFieldDelegate
{
    Q_OBJECT
    Q_PROPERTY(int filterHeight READ filterHeight WRITE setFilterHeight)

public:
    static constexpr int kOpenHeight = 76;
    static inline const QString kPlaceholderToken = QStringLiteral("Click To Select Tags");

    explicit ZRItemFilterBox(ZRData &store, QWidget *parent = nullptr);
    ~ZRItemFilterBox() override;

    // Set before the box is first shown.
    QString ConfigPrefix;

    bool isFilterBoxOn = false;
    QString incSearchText;

    QString filterLocationID;
    QString filterRoomID;
    QString filterCollectionID;
    QString filterPackingID;
    QString filterTagID; // tag IDs joined with ","

    ZRMAssetLocationPtr filterLocationRow;
    ZRM_RoomsPtr filterRoomRow;
    ZRM_CollectionsPtr filterCollectionRow;
    ZRM_PackingListPtr filterPackingnRow;

    QStringList tokenFieldArray;
    ZRRecordList<ZRM_Tags> tokenObjectArray;

    QPointer<KWTPopover> KWTSelectionPopover;

    // The box and its controls. The search field and the two buttons sit outside the box.
    QFrame *filterBox = nullptr;
    QComboBox *locNamesPopup = nullptr;
    QComboBox *roomNamesPopup = nullptr;
    QComboBox *collectionNamesPopup = nullptr;
    QComboBox *packingNamesPopup = nullptr;
    TKNTokenField *filterTokenField = nullptr;
    DXHoverButton *filterClearBtn = nullptr;
    DXHoverButton *filterOnOffbtn = nullptr;
    QLineEdit *searchField = nullptr;

    QString settingsKey(const QString &name) const { return ConfigPrefix + name; }

    // For a box placed narrower than its pop-ups' texts (the Tags screen's): they share its width
    // instead of keeping it at least as wide as those texts.
    void letPopupsShrink();

    // The box's height: 0 closed, kOpenHeight open (more while a spring overshoots).
    int filterHeight() const;
    void setFilterHeight(int height);

    // Rebuilds the pop-ups and tokens from the stored IDs and the store's records, and opens the
    // box when a stored filter applies.
    void setFilteringMenus();
    // The same rebuild for records changed under the box (a restore, Delete All): a choice of a
    // record that went is dropped; the box stays open or closed as it is.
    void refreshFilteringMenus();
    // Whether a choice of the box names a record the data set no longer holds.
    bool choosesGoneRecord() const;
    // Shows the chosen tags under their names and colours as they stand now: a tag renamed or
    // recoloured while the box shows kept its old token.
    void refreshTagTokens();
    // Writes the five IDs (a null ID removes its key) and synchronises the settings.
    void storeFilters();
    // Takes the four single IDs from the chosen records, and shows the clear button while any
    // of the five filters is set.
    void setClearButtonVisibility();
    // Clears every filter; the box stays open.
    void filterClearHandler();
    virtual void showFilterBox(bool open, bool animate);

    // Actions of the controls.
    void showFilterBoxClick();
    void filterClearAllAction() { filterClearHandler(); }
    void locationChangeAction();
    void roomChangeAction();
    void collectionChangeAction();
    void packingChangeAction();
    void searchAction();
    // A click on a token, the placeholder included: opens the tag picker or closes the one shown.
    void didClickOnToken(TKNTokenField *tokenField) override;

    // The picker image of a tag colour ("BLUE" -> "blueTag"; unknown -> "whiteTag").
    static QString tagPickerImageName(const QString &hexColorString);
    // The IDs of a stored tag filter: split at ",", empty parts dropped.
    static QStringList splitTagIDs(const QString &joined);

    // A running animation of the box under a key ("fade", "filtersBoxAnimate1" ...), for tests.
    QAbstractAnimation *animationForKey(const QString &key) const;
    QGraphicsOpacityEffect *filterBoxOpacity() const { return m_opacity; }

Q_SIGNALS:
    // setFilteringMenus has read the stored filters again (an ID may have been dropped).
    void filtersRebuilt();

protected:
    void showEvent(QShowEvent *event) override;

    // After a pop-up or tag choice.
    virtual void filtersChanged() = 0;
    // After Clear has stored and rebuilt.
    virtual void filtersCleared() = 0;
    virtual void searchChanged() = 0;
    // After the box was opened or closed (an animation may just have started).
    virtual void visibilityChanged() {}

    // Reads the five settings into the ID fields.
    void readStoredFilters();
    // Shows the tokens of the tags of filterTagID (unknown IDs skipped) or the placeholder.
    void setTokens(const ZRRecordList<ZRM_Tags> &tags);
    // Runs `animation` under `key`, replacing one running under the same key.
    void addAnimation(const QString &key, QAbstractAnimation *animation);
    void fade(double from, double to);
    void springHeight(int to, const ZRSpring &spring, const QString &key, bool hideWhenDone);
    void setOnOffImage(bool open);

    ZRData &m_store;

private:
    void buildControls();
    // The rebuild of both; returns whether a stored filter applies, and shows Clear then.
    bool rebuildFilteringMenus();
    void genericSelect_Selected(const QVariant &object);
    void genericSelect_Closed(const QVariant &object);
    void dropTagPicker();

    QGraphicsOpacityEffect *m_opacity = nullptr;
    QHash<QString, QPointer<QAbstractAnimation>> m_animations;
};

// The image of a filter control, drawn for the program: "FilterN"/"FilterS" (the on/off button),
// "<colour>Tag" (tag picker rows), "<colour>BtnS" and "whiteBtnN" (the chosen tag's colour).
QImage zrFilterImage(const QString &name);

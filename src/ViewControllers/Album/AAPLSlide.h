#pragma once
// One slide's actions and the popovers they open: open the file with its default application,
// show it in the file manager, the document's details, the item editor, going to the item, and
// deleting the document after a confirmation. The album keeps one per document acted on, so a
// popover outlives the rebuilds of the album behind it.

#include "Model/QV_InventoryItem.h"
#include "Model/ZRAlbumSections.h"
#include "Model/ZRM_DocumentRecords.h"

#include <QObject>
#include <QPointer>

#include <functional>

class AAPLImageFile;
class AlbumViewController;
class KWTPopover;
class QWidget;
class ZRData;

class AAPLSlide : public QObject
{
    Q_OBJECT

public:
    AAPLSlide(ZRData &store, AlbumViewController *album);
    ~AAPLSlide() override;

    // The document the slide stands for (its own image file, made without touching the file).
    void setRepresentedObject(const DocumentViewItem &record);
    AAPLImageFile *imageFile() const { return m_imageFile; }

    void openImageFile();
    void revealInFinder();
    void viewDocumentInformation();
    void viewInventoryItemInformation();
    void jumpToItemPage();
    void deleteDocument();

    void reloadAlbumViewForDocumentChange();
    void reloadAlbumViewForInventoryChange();

    ZRM_InventoryDocumentPtr getDocumentfromID(const QString &ID) const;
    // True while one of its popovers is shown.
    bool hasShownPopover() const;
    // Its shown popovers point at the slide again, where the album now shows it.
    void followSlide();

    QPointer<KWTPopover> KWTEditDocumentPopover;
    QPointer<KWTPopover> KWTEditCategoryPopover;
    KWTPopover *KWTAskDeleteDocumentPopover() const { return m_askDeletePopover; }

private:
    // Where the slide's popovers and messages point: its kind line, or the album when the slide
    // is out of view.
    QWidget *anchor();
    void removeDocument(const ZRM_InventoryDocumentPtr &document);
    void showFailure(const QString &text);
    // What the open and show commands call with the reason they failed.
    std::function<void(const QString &)> failureShower();

    ZRData &m_store;
    QPointer<AlbumViewController> m_album;
    AAPLImageFile *m_imageFile = nullptr;
    QPointer<KWTPopover> m_askDeletePopover;
    QPointer<QWidget> m_anchor; // in the album's grid, over the slide's kind line
    ZRM_InventoryDocumentPtr m_pendingDelete;
};

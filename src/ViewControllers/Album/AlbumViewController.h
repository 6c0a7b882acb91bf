#pragma once
// The "Photo & Document Album" section: every item document as a slide, with a search by the
// document's or the item's name, a sort and an optional grouping by the item's location,
// category or collection. Rebuilt when the data set changes, an option changes or the search
// text changes. At 100,000 documents a build takes a noticeable part of a second, so an album out
// of sight only notes that the data set changed (every save posts "dataReFetched") and is built
// at its next showing, once.

#include "Model/ZRAlbumSections.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class AAPLSlide;
class AlbumCollectionView;
class KWTPopover;
class QLineEdit;
class QMimeData;
class QTimer;
class ZRData;
class ZRImageButton;
class ZRNoiseGradientView;
class ZRSegmentedControl;

// The options popover: what the search looks at, the sort, its order and the grouping. Each
// change is stored at once and the album follows while the popover stays open.
class AlbumSearchOptions : public QWidget
{
    Q_OBJECT

public:
    explicit AlbumSearchOptions(QWidget *parent = nullptr);

    void searchOptionChanged();
    void sotingChanged();
    void orderChanged();
    void groupByChanged();

    QPointer<ZRSegmentedControl> searchSubject;
    QPointer<ZRSegmentedControl> sortCriteria;
    QPointer<ZRSegmentedControl> sortOrder;
    QPointer<ZRSegmentedControl> groupBy;

private:
    void viewDidLoad();
    void store(const QString &key, ZRSegmentedControl *control);
};

class AlbumViewController : public QWidget
{
    Q_OBJECT

public:
    explicit AlbumViewController(ZRData &store, QWidget *parent = nullptr);
    ~AlbumViewController() override;

    void loadSearchSettings();
    void loadAllDocumentInformation();
    // Rebuild and show (files may have changed: previews are read anew).
    void reloadCollectionViewData();
    // After "dataReFetched": shown, the album is rebuilt at once; hidden, at its next showing.
    void dataReFetchedHandler();
    // Rebuilds when the data set may have changed since the last build (or there was none).
    void ensureUpToDate();
    void searchSettingsChangeNotificationHandler();
    void searchAction(const QString &text);
    void filterButtonClick();
    // A drag of slides carries the file of the first one whose file is in the data folder.
    bool writeItemsAtIndexPaths(const QList<QPair<int, int>> &indexPaths, QMimeData *pasteboard) const;

    // What the album shows, brought up to date first.
    const ZRAlbumSections &sections();
    const ZRAlbumOptions &options() const { return m_options; }
    QString incSearchText() const { return m_incSearchText; }

    // The slide of a document (made on first need and kept while the document is shown or one of
    // its popovers is); null for a document not in the album.
    AAPLSlide *slideForDocument(const QString &documentID);
    AAPLSlide *slideAt(int section, int item);
    // Places `anchor` (a slide's own small widget, made here when null) over the document's kind
    // line, where the slide's popovers point. When the slide is out of view, at the album's top,
    // or at its bottom for a popover that stands above its anchor, so that it stays in view.
    QWidget *anchorForDocument(const QString &documentID, QPointer<QWidget> &anchor, bool outOfViewAtBottom = false);

    ZRData &store() const { return m_store; }
    static constexpr int SearchDelayMilliseconds = 150;

    QPointer<QLineEdit> searchField;
    QPointer<ZRImageButton> menuButton;
    QPointer<AlbumCollectionView> collectionView;
    QPointer<ZRNoiseGradientView> backgroundView;
    QPointer<KWTPopover> filterPopover;
    QPointer<KWTPopover> messagePopover;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildView();
    void performAction(int section, int item, int action);
    void dropUnusedSlides();
    // The slides' open popovers follow their slides after a scroll or a rebuild.
    void followSlides();

    ZRData &m_store;
    ZRAlbumSections m_sections;
    ZRAlbumOptions m_options;
    QString m_incSearchText;
    QHash<QString, AAPLSlide *> m_slides;
    QTimer *m_searchDelay = nullptr;
    // Set by a change noted while hidden; built at the first showing or reading.
    bool m_outOfDate = true;
    // The store's save count at the last build: a save since then (a document added on the Items
    // screen, a picture edited) may have changed what the album shows.
    quint64 m_builtAtSave = 0;
};

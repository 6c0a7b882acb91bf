/*
 * Shows stored documents as slides and keeps them in step with the data, the options and the
 * search text. Rebuilds go through loadAllDocumentInformation(), which fills m_sections from the
 * store; the collection view, drags and slide actions then read that same object by section and
 * item. The options popover writes to the settings and posts a notice, on which the controller
 * reads them again. Data and option notices that arrive while the album is hidden only set
 * m_outOfDate, and showEvent() or sections() does the work later. Slides are made on demand, kept
 * by document ID, and dropped after a rebuild once nothing needs them.
 */
#include "ViewControllers/Album/AlbumViewController.h"

#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRText.h"
#include "ViewControllers/Album/AAPLSlide.h"
#include "ViewControllers/Album/AlbumCollectionView.h"
#include "Views/KWTPopover.h"
#include "Views/ZRAccessibleNames.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRNoiseGradientView.h"
#include "Views/ZRSegmentedControl.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QSettings>
#include <QShowEvent>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

ZRSegmentedControl *segments(const QStringList &labels, const QString &objectName, QWidget *parent)
{
    return new ZRSegmentedControl(objectName, labels, parent);
}

} // namespace

// --- AlbumSearchOptions ---------------------------------------------------------------------------

AlbumSearchOptions::AlbumSearchOptions(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AlbumSearchOptions"));
    auto *form = new QFormLayout(this);
    form->setContentsMargins(16, 14, 16, 14);
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(10);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The number of the chosen segment is what store() writes and what viewDidLoad() selects by,
    // so the order of the labels has to match the values ZRAlbumOptions uses. A label put in
    // anywhere but at the end would give settings already saved another meaning.
    searchSubject = segments({zrText("Document Name"), zrText("Item Name")}, QStringLiteral("searchSubject"), this);
    sortCriteria = segments({zrText("None"), zrText("Document Name"), zrText("Item Name")}, QStringLiteral("sortCriteria"), this);
    sortOrder = segments({zrText("Ascending"), zrText("Descending")}, QStringLiteral("sortOrder"), this);
    groupBy = segments({zrText("None"), zrText("Location"), zrText("Category"), zrText("Collection")},
                       QStringLiteral("groupBy"), this);
    form->addRow(zrText("Search:"), searchSubject);
    form->addRow(zrText("Sort by:"), sortCriteria);
    form->addRow(zrText("Order:"), sortOrder);
    form->addRow(zrText("Group by:"), groupBy);

    connect(searchSubject, &ZRSegmentedControl::activated, this, [this] { searchOptionChanged(); });
    connect(sortCriteria, &ZRSegmentedControl::activated, this, [this] { sotingChanged(); });
    connect(sortOrder, &ZRSegmentedControl::activated, this, [this] { orderChanged(); });
    connect(groupBy, &ZRSegmentedControl::activated, this, [this] { groupByChanged(); });
    // Runs once the four controls exist, since it selects a segment in each; adjustSize() then
    // measures the finished form.
    viewDidLoad();
    adjustSize();
}

void AlbumSearchOptions::viewDidLoad()
{
    // The segments show what the album goes by: a stored value that no segment has (a settings
    // file edited by hand) shows as the choice the album takes it for, not as no choice.
    const ZRAlbumOptions shown = ZRAlbumOptions::fromSettings();
    searchSubject->setSelectedSegment(shown.searchType);
    sortCriteria->setSelectedSegment(shown.sortOn);
    sortOrder->setSelectedSegment(shown.sortOrder);
    // The stored grouping is shown only while groups() says that one is in effect; otherwise the
    // first segment, None, is selected.
    groupBy->setSelectedSegment(shown.groups() ? shown.groupBy : int(ZRAlbumOptions::GroupNone));
}

// The value is written before the notice goes out, because the album answers the notice by reading
// the settings again. Posted first, it could rebuild with the old choice.
void AlbumSearchOptions::store(const QString &key, ZRSegmentedControl *control)
{
    QSettings settings;
    settings.setValue(key, control->selectedSegment());
    ZRNotificationCenter::postNotification(ZRNotification::albumSearchSettingsChanged);
}

void AlbumSearchOptions::searchOptionChanged()
{
    store(ZRAlbumSettingKeys::searchSubject, searchSubject);
}

void AlbumSearchOptions::sotingChanged()
{
    store(ZRAlbumSettingKeys::sorting, sortCriteria);
}

void AlbumSearchOptions::orderChanged()
{
    store(ZRAlbumSettingKeys::sortingOrder, sortOrder);
}

void AlbumSearchOptions::groupByChanged()
{
    store(ZRAlbumSettingKeys::groupBy, groupBy);
}

// --- AlbumViewController --------------------------------------------------------------------------

AlbumViewController::AlbumViewController(ZRData &store, QWidget *parent) : QWidget(parent), m_store(store)
{
    setObjectName(QStringLiteral("AlbumViewController"));
    buildView();
    // Both observers lead to methods that use the collection view, so they are added after
    // buildView() has made it.
    auto &center = ZRNotificationCenter::defaultCenter();
    center.addObserver(ZRNotification::dataReFetched, this, [this](const QVariant &) { dataReFetchedHandler(); });
    center.addObserver(ZRNotification::albumSearchSettingsChanged, this,
                       [this](const QVariant &) { searchSettingsChangeNotificationHandler(); });
    // Needed before the first build, which sorts, groups and searches by m_options. That build is
    // certain to happen, as m_outOfDate starts out true.
    loadSearchSettings();
    // The slides are built at the first showing: the shell makes the screen just before it shows it.
}

AlbumViewController::~AlbumViewController()
{
    // The observers call into this object through a captured pointer, so they have to be gone
    // before it is. The two popovers are released here as well, as either may still be open.
    ZRNotificationCenter::defaultCenter().removeObserver(this);
    KWTPopover::release(filterPopover);
    KWTPopover::release(messagePopover);
}

void AlbumViewController::buildView()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    backgroundView = new ZRNoiseGradientView(this);
    backgroundView->setObjectName(QStringLiteral("backgroundView"));
    backgroundView->setBackgroundColor(QColor::fromRgbF(0.957f, 0.969f, 0.956f));
    backgroundView->setAlternateBackgroundColor(QColor::fromRgbF(0.88f, 0.89f, 0.88f));
    backgroundView->setNoiseBlendMode(1);
    backgroundView->setNoiseOpacity(0.03);
    // The bar keeps this height, and the collection view, added below with stretch 1, takes all
    // the remaining room.
    backgroundView->setFixedHeight(44);
    auto *bar = new QHBoxLayout(backgroundView);
    bar->setContentsMargins(16, 6, 12, 6);
    bar->setSpacing(8);
    auto *title = new QLabel(zrText("Photo & Document Album"), backgroundView);
    title->setObjectName(QStringLiteral("titleLabel"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(15);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setStyleSheet(QStringLiteral("color: #4a4a4a;"));
    bar->addWidget(title);
    bar->addStretch(1);
    searchField = new QLineEdit(backgroundView);
    searchField->setObjectName(QStringLiteral("searchField"));
    zraccess::setPlaceholder(searchField, zrText("Search"));
    searchField->setClearButtonEnabled(true);
    searchField->setFixedWidth(240);
    bar->addWidget(searchField);
    menuButton = new ZRImageButton(backgroundView);
    menuButton->setObjectName(QStringLiteral("menuButton"));
    // Every state but the rollover uses the same picture, so the button changes its look only
    // under the pointer.
    menuButton->setImageName(QStringLiteral("MenuN"));
    menuButton->setActiveImageName(QStringLiteral("MenuN"));
    menuButton->setPressedImageName(QStringLiteral("MenuN"));
    menuButton->setInactiveImageName(QStringLiteral("MenuN"));
    menuButton->setActiveNotKeyWindowImageName(QStringLiteral("MenuN"));
    menuButton->setRolloverImageName(QStringLiteral("MenuH"));
    menuButton->setBordered(false);
    menuButton->setFixedSize(28, 28);
    menuButton->setToolTip(zrText("Search and sort options"));
    menuButton->setAction([this] { filterButtonClick(); });
    bar->addWidget(menuButton);
    root->addWidget(backgroundView);

    collectionView = new AlbumCollectionView(this);
    // The view is handed the address of the member, not a list of its own. Each build therefore
    // refills m_sections in place and must be followed by reloadData(), or the view would go on
    // showing a layout made for the former contents.
    collectionView->setSections(&m_sections);
    collectionView->writeItemsAtIndexPaths = [this](const QList<QPair<int, int>> &paths, QMimeData *mime) {
        return writeItemsAtIndexPaths(paths, mime);
    };
    connect(collectionView, &AlbumCollectionView::actionTriggered, this,
            [this](int section, int item, AlbumSlideAction action) { performAction(section, item, int(action)); });
    root->addWidget(collectionView, 1);

    // A burst of keystrokes makes one rebuild.
    m_searchDelay = new QTimer(this);
    m_searchDelay->setSingleShot(true);
    m_searchDelay->setInterval(SearchDelayMilliseconds);
    connect(m_searchDelay, &QTimer::timeout, this, [this] { searchAction(searchField->text()); });
    // Each change of the text starts the timer over. Keystrokes at 0, 100 and 200 ms, with the
    // delay of 150 ms, give a single search at 350 ms.
    connect(searchField, &QLineEdit::textChanged, m_searchDelay, qOverload<>(&QTimer::start));
    // Return searches at once. The timer is stopped first, or a keystroke just before would cause
    // a second rebuild with the same text.
    connect(searchField, &QLineEdit::returnPressed, this, [this] {
        m_searchDelay->stop();
        searchAction(searchField->text());
    });

    // Queued: a rebuild places the slides first, then the popovers go where they now stand.
    connect(collectionView, &AlbumCollectionView::slidesMoved, this, &AlbumViewController::followSlides,
            Qt::QueuedConnection);
}

void AlbumViewController::loadSearchSettings()
{
    m_options = ZRAlbumOptions::fromSettings();
}

// The one place where m_sections is filled. Slides are dropped after the load, as only then is it
// known which documents are still shown, and the view is reloaded last.
void AlbumViewController::loadAllDocumentInformation()
{
    m_outOfDate = false;
    // The count is taken before the load: a save that came in during it would leave the two counts
    // different, and the next ensureUpToDate() would build again.
    m_builtAtSave = m_store.nextGeneration();
    m_sections.load(m_store, m_options, m_incSearchText);
    dropUnusedSlides();
    if (collectionView)
        collectionView->reloadData();
}

void AlbumViewController::reloadCollectionViewData()
{
    // Files may have been written anew under their old names: previews are read again.
    if (collectionView)
        collectionView->forgetImageFiles();
    loadAllDocumentInformation();
}

void AlbumViewController::dataReFetchedHandler()
{
    // The mark is set even when the album is visible; the rebuild that follows clears it. When
    // hidden it stays set until ensureUpToDate() finds it.
    m_outOfDate = true;
    if (isVisible())
        reloadCollectionViewData();
}

void AlbumViewController::ensureUpToDate()
{
    // Either test is enough. The mark covers changes announced by a notice, while the count also
    // catches a save not yet announced here: built at count 7 with the store now at 8, the album
    // is rebuilt.
    if (m_outOfDate || m_builtAtSave != m_store.nextGeneration())
        loadAllDocumentInformation();
}

// May rebuild, so positions and record pointers taken from an earlier call should not be used
// after this one. The reference is to the member itself and shows later builds too.
const ZRAlbumSections &AlbumViewController::sections()
{
    ensureUpToDate();
    return m_sections;
}

// Unlike a change of data, a change of options touches no files, so the previews already read are
// kept.
void AlbumViewController::searchSettingsChangeNotificationHandler()
{
    loadSearchSettings();
    m_outOfDate = true;
    if (isVisible())
        loadAllDocumentInformation();
}

void AlbumViewController::searchAction(const QString &text)
{
    m_incSearchText = text;
    loadAllDocumentInformation();
    // The matches for a new text are a different list, so the old scroll position means nothing in
    // it and the album starts from the top.
    if (collectionView)
        collectionView->verticalScrollBar()->setValue(0);
}

void AlbumViewController::filterButtonClick()
{
    // A second click on the button closes the open popover and ends here; only when there was none
    // to close is a new one made, with controls set from the current settings.
    if (KWTPopover::toggleOff(filterPopover))
        return;
    filterPopover = KWTPopover::makeWhite(new AlbumSearchOptions, this);
    filterPopover->showRelativeToRect(QRectF(menuButton->rect()), menuButton, KWTPopoverEdgeAbove);
}

// Looks up the dragged positions in m_sections as it stands and does not bring it up to date
// first, since the positions are those of the slides on screen. With three slides dragged, the
// first without a file, the second one's file is handed over and the third is not looked at. The
// result is false when no file was found, and the pasteboard is then left empty.
bool AlbumViewController::writeItemsAtIndexPaths(const QList<QPair<int, int>> &indexPaths, QMimeData *pasteboard) const
{
    if (!pasteboard)
        return false;
    pasteboard->clear();
    if (indexPaths.isEmpty())
        return false;
    for (const auto &indexPath : indexPaths) {
        const DocumentViewItem *record = m_sections.itemAt(indexPath.first, indexPath.second);
        // A document without its file has nothing to hand over: an empty or dead file name
        // would reach the drop target.
        if (!record || record->Path.isEmpty() || !QFileInfo(record->Path).isFile())
            continue;
        // Only the first document's file travels, however many slides are dragged.
        pasteboard->setUrls({QUrl::fromLocalFile(record->Path)});
        return true;
    }
    return false;
}

AAPLSlide *AlbumViewController::slideForDocument(const QString &documentID)
{
    const auto [section, item] = m_sections.indexOfDocument(documentID);
    return slideAt(section, item);
}

// Returns null for a position without a document. Slides are kept by document ID and not by
// position, because a new sort, grouping or search moves documents to other positions while their
// slides and popovers live on.
AAPLSlide *AlbumViewController::slideAt(int section, int item)
{
    const DocumentViewItem *record = m_sections.itemAt(section, item);
    if (!record)
        return nullptr;
    AAPLSlide *slide = m_slides.value(record->DocumentID);
    if (!slide) {
        slide = new AAPLSlide(m_store, this);
        m_slides.insert(record->DocumentID, slide);
    }
    // Done for a kept slide as well as a new one: the document may have been edited since the
    // slide was last used.
    slide->setRepresentedObject(*record);
    return slide;
}

// A slide goes only when its document is no longer shown and it has no popover open. An open
// popover keeps the slide of a document that the search has just hidden, and a later rebuild drops
// it.
void AlbumViewController::dropUnusedSlides()
{
    if (m_slides.isEmpty())
        return;
    // One pass over the album, not a search of it for each slide: a slide is kept for every
    // document acted on, and an album of 100,000 documents is rebuilt at every save.
    QSet<QString> slideDocuments;
    for (auto it = m_slides.cbegin(); it != m_slides.cend(); ++it)
        slideDocuments.insert(it.key());
    const QSet<QString> shown = m_sections.shownAmong(slideDocuments);
    for (auto it = m_slides.begin(); it != m_slides.end();) {
        AAPLSlide *slide = it.value();
        if (!slide->hasShownPopover() && !shown.contains(it.key())) {
            // Deletion waits for the event loop, so a call still running in the slide can return
            // before the object goes. Taking it out of the hash at once keeps slideAt() from
            // finding it meanwhile.
            slide->deleteLater();
            it = m_slides.erase(it);
        } else {
            ++it;
        }
    }
}

QWidget *AlbumViewController::anchorForDocument(const QString &documentID, QPointer<QWidget> &anchor,
                                                bool outOfViewAtBottom)
{
    QWidget *viewport = collectionView->viewport();
    // Each slide points from a widget of its own: two slides' popovers never share one anchor.
    if (!anchor) {
        // A child of the viewport, so that the rectangle from the collection view can be used as
        // its geometry unchanged. It lets mouse events through to the slide beneath.
        anchor = new QWidget(viewport);
        anchor->setObjectName(QStringLiteral("slideAnchor"));
        anchor->setAttribute(Qt::WA_TransparentForMouseEvents);
        anchor->show();
    }
    QRect rect = collectionView->rectForDocument(documentID);
    // A slide only partly in view still counts as in view. Otherwise a strip of 80 by 8 is centred
    // at an edge: in a viewport of 800 by 600 it starts at x 360, and at y 592 for the bottom or 0
    // for the top.
    if (rect.isNull() || !viewport->rect().intersects(rect))
        rect = QRect(viewport->width() / 2 - 40, outOfViewAtBottom ? viewport->height() - 8 : 0, 80, 8);
    anchor->setGeometry(rect);
    return anchor;
}

void AlbumViewController::followSlides()
{
    for (AAPLSlide *slide : std::as_const(m_slides))
        slide->followSlide();
}

void AlbumViewController::performAction(int section, int item, int action)
{
    // The position is turned into a slide here, and the action is passed over when no document
    // stands there any more.
    AAPLSlide *slide = slideAt(section, item);
    if (!slide)
        return;
    switch (AlbumSlideAction(action)) {
    case AlbumSlideAction::Open:
        slide->openImageFile();
        break;
    case AlbumSlideAction::Reveal:
        slide->revealInFinder();
        break;
    case AlbumSlideAction::Details:
        slide->viewDocumentInformation();
        break;
    case AlbumSlideAction::EditItem:
        slide->viewInventoryItemInformation();
        break;
    case AlbumSlideAction::JumpToItem:
        slide->jumpToItemPage();
        break;
    case AlbumSlideAction::Delete:
        slide->deleteDocument();
        break;
    }
}

void AlbumViewController::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimized window is restored.
    // The album was not left for another section then, so nothing is read again.
    if (event->spontaneous())
        return;
    // Files may have been written anew under their old names while another section was shown
    // (by another program): previews are read again. The slides are built again only when the
    // data set changed meanwhile.
    if (collectionView)
        collectionView->forgetImageFiles();
    ensureUpToDate();
}

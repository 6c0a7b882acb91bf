/*
 * Shows a folder's pictures as a zoomable grid and reports the one the user selects. The model
 * lists the folder on a worker; the grid's requests for decorations then queue thumbnail reads,
 * whose results come back to the model's thread, enter a cache and repaint their row. A generation
 * number, raised with every new file list, lets late listings and reads be told from current ones.
 * Queue, counters and cache are touched on the model's thread alone, so they need no lock; workers
 * get copies and the shared stop flag. The view turns the slider into tile sizes.
 */
#include "ViewControllers/Documents/ZRMediaLibraryView.h"

#include "Imaging/ZRImageScaling.h"
#include "Model/ZRText.h"
#include "ViewControllers/Inventory/BulkImportFiles.h"
#include "Views/ZRAccessibleNames.h"
#include "Views/ZRPlainToolTip.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QProgressBar>
#include <QSettings>
#include <QSlider>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <QtMath>

namespace {

const QString kZoomKey = QStringLiteral("mediaImageZoomFactor");
constexpr double kDefaultZoom = 0.35;
constexpr int kSmallestTile = 48;
constexpr int kLargestTile = ZRMediaLibraryModel::kThumbnailBound;
// Requests beyond these wait no longer: rows scrolled past are not worth reading.
constexpr int kMaxPending = 96;
constexpr int kWorkers = 2;
// A budget of cost rather than a count: a thumbnail costs 1 at pixel ratio 1 but 4 at ratio 2,
// where 150 of them fill the cache.
constexpr int kCachedThumbnails = 600;

QImage readThumbnail(const QString &path, int bound)
{
    return ZRImage::readUprightWithin(path, QSize(bound, bound));
}

} // namespace

ZRMediaLibraryModel::ZRMediaLibraryModel(QObject *parent) : QAbstractListModel(parent)
{
    m_thumbnails.setMaxCost(kCachedThumbnails);
    m_pool.setMaxThreadCount(kWorkers);
    QPixmap blank(kThumbnailBound, kThumbnailBound * 3 / 4);
    blank.fill(QColor(236, 236, 236));
    m_blank = QIcon(blank);
}

// The listing runs in the shared pool and is only told to stop: it owns its folder name and flag,
// so it may outlive the model. Thumbnail reads run in the model's own pool, where those not begun
// are dropped and those running are waited for.
ZRMediaLibraryModel::~ZRMediaLibraryModel()
{
    if (m_listingStopped)
        *m_listingStopped = true;
    m_pending.clear();
    m_pool.clear();
    m_pool.waitForDone();
}

// Empties the model first, which stops an earlier listing and raises the generation. The number is
// therefore taken after clear(); taken before it, it would never match and the new listing would
// be thrown away.
void ZRMediaLibraryModel::setFolder(const QString &folder)
{
    clear();
    const quint64 generation = m_generation;
    const auto stopped = std::make_shared<std::atomic<bool>>(false);
    m_listingStopped = stopped;
    m_loading = true;
    Q_EMIT loadingChanged(true);
    auto *watcher = new QFutureWatcher<QStringList>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (generation != m_generation)
            return;
        setFiles(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(
        [folder, stopped] { return BulkImportFiles::imageFilesInFolder(folder, [stopped] { return bool(*stopped); }); }));
}

// Replaces the list whole. Thumbnails stay cached because they are keyed by path, not by row;
// waiting requests are dropped, and reads already running come back with an old generation and are
// ignored.
void ZRMediaLibraryModel::setFiles(const QStringList &files)
{
    // The files are given: a listing still under way is not wanted any more.
    if (m_listingStopped)
        *m_listingStopped = true;
    m_listingStopped.reset();
    beginResetModel();
    ++m_generation;
    m_files = files;
    m_rows.clear();
    for (int row = 0; row < m_files.size(); ++row)
        m_rows.insert(m_files.at(row), row);
    m_pending.clear();
    endResetModel();
    // After a listing, the reset above is announced while isLoading() is still true, so the view
    // keeps its empty text hidden until this signal.
    if (m_loading) {
        m_loading = false;
        Q_EMIT loadingChanged(false);
    }
}

void ZRMediaLibraryModel::clear()
{
    // m_loading is cleared before setFiles so that setFiles does not send the signal too; the old
    // state is kept here to send it once.
    const bool wasLoading = m_loading;
    m_loading = false;
    setFiles({});
    if (wasLoading)
        Q_EMIT loadingChanged(false);
}

int ZRMediaLibraryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_files.size());
}

QVariant ZRMediaLibraryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_files.size())
        return QVariant();
    const QString &path = m_files.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return QFileInfo(path).fileName();
    case Qt::ToolTipRole:
        return zrPlainToolTip(QDir::toNativeSeparators(path));
    case PathRole:
        return path;
    case ThumbnailLoadedRole:
        return m_thumbnails.contains(path);
    case Qt::DecorationRole:
        if (const QIcon *thumbnail = m_thumbnails.object(path))
            return *thumbnail;
        request(path);
        return m_blank;
    default:
        return QVariant();
    }
}

// Moves the path to the newest end, so a row painted again is served before rows scrolled past.
// With 96 waiting, one more drops the oldest; it is queued again when its row next asks for a
// decoration.
void ZRMediaLibraryModel::request(const QString &path) const
{
    m_pending.removeOne(path);
    m_pending.append(path);
    while (m_pending.size() > kMaxPending)
        m_pending.removeFirst();
    pump();
}

// Starts reads until two run or none wait, taking the newest request first. It is const because
// data() leads here, yet the watchers need a mutable parent and receiver, hence the cast.
void ZRMediaLibraryModel::pump() const
{
    auto *self = const_cast<ZRMediaLibraryModel *>(this);
    while (m_running < kWorkers && !m_pending.isEmpty()) {
        const QString path = m_pending.takeLast();
        ++m_running;
        const quint64 generation = m_generation;
        auto *watcher = new QFutureWatcher<QImage>(self);
        connect(watcher, &QFutureWatcherBase::finished, self, [self, watcher, generation, path] {
            watcher->deleteLater();
            self->thumbnailRead(generation, path, watcher->result());
        });
        const int bound = qCeil(kThumbnailBound * m_pixelRatio);
        watcher->setFuture(QtConcurrent::run(&m_pool, [path, bound] { return readThumbnail(path, bound); }));
    }
}

// Frees the worker's slot whatever the generation: if stale results did not give theirs back, two
// of them would stall pump() for good. The pixmap is made here because pixmaps belong to the main
// thread.
void ZRMediaLibraryModel::thumbnailRead(quint64 generation, const QString &path, const QImage &image)
{
    --m_running;
    if (generation == m_generation) {
        // A file that reads as no picture keeps its blank tile and is not asked for again.
        // A thumbnail for a dense screen weighs as the plain ones it has the pixels of.
        const int cost = std::max(1, qRound(m_pixelRatio * m_pixelRatio));
        m_thumbnails.insert(path, new QIcon(image.isNull() ? m_blank : QIcon(QPixmap::fromImage(image))), cost);
        const int row = m_rows.value(path, -1);
        if (row >= 0) {
            const QModelIndex changed = index(row);
            Q_EMIT dataChanged(changed, changed, {Qt::DecorationRole, ThumbnailLoadedRole});
        }
    }
    pump();
}

// --- View ---------------------------------------------------------------------------------

void ZRMediaLibraryView::showEvent(QShowEvent *event)
{
    // Set before the grid first paints, since painting is what asks for thumbnails and their size
    // is fixed when the read starts.
    m_model->setPixelRatio(devicePixelRatioF());
    QWidget::showEvent(event);
}

ZRMediaLibraryView::ZRMediaLibraryView(QWidget *parent) : QWidget(parent), m_model(new ZRMediaLibraryModel(this))
{
    setObjectName(QStringLiteral("mediaLibrary"));
    imageBrowserView = new QListView(this);
    imageBrowserView->setObjectName(QStringLiteral("imageBrowserView"));
    imageBrowserView->setViewMode(QListView::IconMode);
    imageBrowserView->setResizeMode(QListView::Adjust);
    imageBrowserView->setMovement(QListView::Static);
    imageBrowserView->setUniformItemSizes(true);
    imageBrowserView->setSelectionMode(QAbstractItemView::SingleSelection);
    imageBrowserView->setWordWrap(false);
    imageBrowserView->setTextElideMode(Qt::ElideMiddle);
    imageBrowserView->setLayoutMode(QListView::Batched);
    imageBrowserView->setBatchSize(200);
    imageBrowserView->setModel(m_model);
    // A picture is picked when it is selected (a click, the arrow keys), not when the keyboard
    // merely enters the grid: that makes the first picture current without selecting it, and
    // must not replace the file chosen before.
    connect(imageBrowserView->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndexList selected = imageBrowserView->selectionModel()->selectedIndexes();
        if (!selected.isEmpty())
            Q_EMIT picked(selected.constFirst().data(ZRMediaLibraryModel::PathRole).toString());
    });

    emptyLabel = new QLabel(imageBrowserView->viewport());
    emptyLabel->setObjectName(QStringLiteral("emptyLabel"));
    emptyLabel->setAlignment(Qt::AlignCenter);
    emptyLabel->setWordWrap(true);
    emptyLabel->setStyleSheet(QStringLiteral("color: #8a8a8a;"));
    auto *emptyLayout = new QVBoxLayout(imageBrowserView->viewport());
    emptyLayout->addWidget(emptyLabel);

    progressIndicator = new QProgressBar(this);
    progressIndicator->setObjectName(QStringLiteral("progressIndicator"));
    progressIndicator->setRange(0, 0);
    progressIndicator->setTextVisible(false);
    progressIndicator->setFixedSize(60, 10);
    progressIndicator->hide();
    connect(m_model, &ZRMediaLibraryModel::loadingChanged, this, [this](bool loading) {
        progressIndicator->setVisible(loading);
        updateEmptyLabel();
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, &ZRMediaLibraryView::updateEmptyLabel);

    zoomSlider = new QSlider(Qt::Horizontal, this);
    zoomSlider->setObjectName(QStringLiteral("zoomSlider"));
    zoomSlider->setRange(0, 100);
    zoomSlider->setToolTip(zrText("Size of the pictures"));
    zraccess::nameAfterToolTip(zoomSlider);
    zoomSlider->setMaximumWidth(140);
    connect(zoomSlider, &QSlider::valueChanged, this, [this] {
        const double fraction = zoomFactor();
        applyZoom(fraction);
        QSettings settings;
        settings.setValue(kZoomKey, fraction);
        settings.sync();
    });

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(progressIndicator);
    bottom->addStretch(1);
    bottom->addWidget(zoomSlider);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(imageBrowserView, 1);
    layout->addLayout(bottom);

    const QSettings settings;
    const double stored = settings.contains(kZoomKey) ? settings.value(kZoomKey).toDouble() : kDefaultZoom;
    {
        // Signals are held back so that restoring the zoom does not write it to the settings
        // again; the tile size is therefore applied by hand below.
        const QSignalBlocker quiet(zoomSlider);
        zoomSlider->setValue(int(std::lround(std::clamp(stored, 0.0, 1.0) * 100)));
    }
    applyZoom(stored);
    updateEmptyLabel();
}

QString ZRMediaLibraryView::picturesFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

double ZRMediaLibraryView::zoomFactor() const
{
    const int range = zoomSlider->maximum() - zoomSlider->minimum();
    return range > 0 ? double(zoomSlider->value() - zoomSlider->minimum()) / range : 0.0;
}

// Goes through the slider, whose valueChanged applies and stores the zoom. The slider works in
// whole hundredths and keeps to its range: 0.357 becomes 36, and 1.5 ends at 100; an unchanged
// value does nothing.
void ZRMediaLibraryView::setZoomFactor(double fraction)
{
    zoomSlider->setValue(zoomSlider->minimum() + int(std::lround(fraction * (zoomSlider->maximum() - zoomSlider->minimum()))));
}

void ZRMediaLibraryView::setEmptyText(const QString &text)
{
    m_emptyText = text;
    updateEmptyLabel();
}

// Maps the fraction onto 48 to 200 pixels: 0.35 gives 48 + 53 = 101, so icons of 101 by 75 in
// cells 117 wide. The cell height adds one line of text for the name. A stored value out of range
// is clamped here as well.
void ZRMediaLibraryView::applyZoom(double fraction)
{
    const int side = kSmallestTile + int(std::lround(std::clamp(fraction, 0.0, 1.0) * (kLargestTile - kSmallestTile)));
    imageBrowserView->setIconSize(QSize(side, side * 3 / 4));
    imageBrowserView->setGridSize(QSize(side + 16, side * 3 / 4 + imageBrowserView->fontMetrics().height() + 12));
}

// Runs on each model reset and loading change. While a folder is being read, an empty grid does
// not yet mean that there are no pictures, so the text waits for the listing to end.
void ZRMediaLibraryView::updateEmptyLabel()
{
    if (m_model->isLoading() || m_model->rowCount() > 0) {
        emptyLabel->hide();
        return;
    }
    emptyLabel->setText(m_emptyText.isNull()
                            ? zrText("No pictures in \"%1\".").arg(QDir::toNativeSeparators(picturesFolder()))
                            : m_emptyText);
    emptyLabel->show();
}

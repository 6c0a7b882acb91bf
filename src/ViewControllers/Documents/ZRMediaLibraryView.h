#pragma once
// The media library of the document popover: the pictures of the user's Pictures folder (and
// the folders in it) in a grid with their names, a zoom slider and a busy wheel while the folder
// is read. The folder is listed and every thumbnail decoded on worker threads, at most two at a
// time and newest request first, so a folder of thousands of photos scrolls at once and shows
// each picture as soon as it is read. Picking a picture reports its file.

#include <QAbstractListModel>
#include <QCache>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QThreadPool>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <memory>

class QLabel;
class QListView;
class QProgressBar;
class QSlider;

class ZRMediaLibraryModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { PathRole = Qt::UserRole + 1, ThumbnailLoadedRole };

    explicit ZRMediaLibraryModel(QObject *parent = nullptr);
    ~ZRMediaLibraryModel() override;

    // Lists the folder's pictures on a worker; loadingChanged tells when it is done.
    void setFolder(const QString &folder);
    void setFiles(const QStringList &files);
    void clear();
    QStringList files() const { return m_files; }
    bool isLoading() const { return m_loading; }

    // The longest side of the largest tile; thumbnails are read at it times the screen's pixel
    // ratio, so a dense screen shows them sharp.
    static constexpr int kThumbnailBound = 200;
    void setPixelRatio(qreal ratio) { m_pixelRatio = std::max<qreal>(1, ratio); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    // The decoration of a row whose thumbnail is not read yet is a blank tile, and asking for
    // it queues the read: nothing is decoded here.
    QVariant data(const QModelIndex &index, int role) const override;

Q_SIGNALS:
    void loadingChanged(bool loading);

private:
    void request(const QString &path) const;
    void pump() const;
    void thumbnailRead(quint64 generation, const QString &path, const QImage &image);

    QStringList m_files;
    QHash<QString, int> m_rows;
    mutable QCache<QString, QIcon> m_thumbnails; // icons, so the view draws them at its icon size
    mutable QStringList m_pending; // newest last
    mutable int m_running = 0;
    mutable QThreadPool m_pool;
    quint64 m_generation = 0;
    // Set when the listing under way is no longer wanted (another folder, a clear, the model
    // going away), so a walk of a large tree ends instead of holding a shared worker.
    std::shared_ptr<std::atomic<bool>> m_listingStopped;
    bool m_loading = false;
    qreal m_pixelRatio = 1;
    QIcon m_blank;
};

class ZRMediaLibraryView : public QWidget
{
    Q_OBJECT

public:
    explicit ZRMediaLibraryView(QWidget *parent = nullptr);

    // The user's Pictures folder.
    static QString picturesFolder();

    ZRMediaLibraryModel *model() const { return m_model; }
    // The zoom as a fraction of the slider's range; stored under "mediaImageZoomFactor".
    double zoomFactor() const;
    void setZoomFactor(double fraction);
    // What the empty grid says; a null text: that the Pictures folder holds no pictures.
    void setEmptyText(const QString &text);

    QPointer<QListView> imageBrowserView;
    QPointer<QSlider> zoomSlider;
    QPointer<QProgressBar> progressIndicator;
    QPointer<QLabel> emptyLabel;

Q_SIGNALS:
    // The user picked the picture in this file.
    void picked(const QString &path);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void applyZoom(double fraction);
    void updateEmptyLabel();

    ZRMediaLibraryModel *m_model;
    QString m_emptyText;
};

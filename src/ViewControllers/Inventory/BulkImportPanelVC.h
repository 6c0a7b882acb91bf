#pragma once
// The bulk photo import panel: the user picks a folder, maps each picture found in it to an
// existing item (picked from a list, or typed by its exact name) or to a new item (a new name),
// and imports. The import copies each photo into the data folder with its thumbnail on a worker,
// records the new items and documents on the main thread, saves once and posts
// "BULKImporterImport" (object: the rows), on which the shell closes the panel.
//
// The rows of a folder show at once; their previews are read on a worker and fill in as they come.
//
// A copy that fails is not recorded; the panel then stays open with the count and the rows not
// imported. A save that fails leaves the panel open with the message; importing again then only
// retries the save.

#include "ViewControllers/Inventory/BulkImportFiles.h"
#include "Views/DXTableViewDelegate.h"

#include <QFutureWatcher>
#include <QList>
#include <QMetaType>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class HoverEditTableView;
class KWTPopover;
class QLabel;
class QPushButton;
class ZRData;

Q_DECLARE_METATYPE(QList<BulkImportItemPtr>)

class BulkImportPanelVC : public QWidget, public DXTableViewDelegate
{
    Q_OBJECT

public:
    explicit BulkImportPanelVC(ZRData &store, QWidget *parent = nullptr);
    ~BulkImportPanelVC() override;

    static constexpr QSize thumbNailDimension{229, 280};

    // The rows; none until a folder has been chosen.
    std::optional<QList<BulkImportItemPtr>> imageArray;
    // The row whose item picker is open; -1 when none.
    int inventorySelectionRowIndex = -1;
    QPointer<KWTPopover> KWTSelectColumnPopover;

    HoverEditTableView *mainTableView = nullptr;
    QLabel *messageLabel = nullptr;
    QPushButton *selectFolderButton = nullptr;
    QPushButton *importButton = nullptr;
    QPushButton *cancelButton = nullptr;

    // Asks for the folder to import; an empty text is a cancelled choice. Tests replace it.
    std::function<QString(QWidget *parent)> folderChooser;

    // Whether the last import's save failed, so that importing again only saves.
    bool saveIsPending() const { return m_savePending; }
    // Whether an import (or its save) is under way behind the progress overlay.
    bool importIsRunning() const { return m_importRunning; }

    // Table data source and delegate.
    int numberOfRowsInTableView(ZRViewBasedTableView *table) override;
    QWidget *viewForTableColumn(ZRViewBasedTableView *table, int column, int row) override;
    std::optional<ZRRowViewKind> rowViewForRow(ZRViewBasedTableView *table, int row) override;

public Q_SLOTS:
    void selectImportFolderBtnClick();
    // Fills the list with the pictures of `folder`; an empty folder name empties it.
    void loadImportFolder(const QString &folder);
    void selectInventoryItemButtonClick(QObject *sender);
    void importClick();
    void cancelClick();

private:
    void setUpView();
    void categoryValueEditFinished(const QVariant &object, const QVariantMap &userInfo);
    void genericSelect_Selected(const QVariant &object);
    void genericSelect_Closed(const QVariant &object);
    void dropPicker();
    // Reads the previews of `rows` on a worker, each shown as it comes; stopPreviews gives the
    // reading up (a new folder, the panel closed).
    void readPreviews(const QList<BulkImportItemPtr> &rows);
    void stopPreviews();
    void showPreview(const BulkImportItemPtr &row, const QImage &picture);

    struct Outcome
    {
        int notCopied = 0;
        QStringList copyFailures; // why each of them could not be copied, one for each photo
        int itemGone = 0; // photos whose picked item was deleted before they were recorded
        std::optional<QString> saveFailure;
        std::optional<QString> workFailure; // the import itself broke off; nothing to save again
    };
    // What the import's background work hands back.
    struct ImportResult
    {
        Outcome outcome;
        QList<BulkImportFiles::Job> left;
        static ImportResult fromFailure(const QString &message)
        {
            ImportResult result;
            result.outcome.workFailure = message;
            return result;
        }
    };
    void runImport();
    void retrySave();
    void finishImport(const Outcome &outcome, const QList<BulkImportItemPtr> &rows);
    void showMessage(const QString &text);

    ZRData &m_store;
    QString m_importFolder; // the folder the rows come from
    QPointer<QFutureWatcher<QImage>> m_previews; // the previews being read for the rows shown
    bool m_savePending = false;
    bool m_importRunning = false;
    Outcome m_pendingOutcome; // the import's outcome while its save is pending, told once it is saved
    QList<BulkImportItemPtr> m_notImported; // rows a finished import left, while a save is pending
};

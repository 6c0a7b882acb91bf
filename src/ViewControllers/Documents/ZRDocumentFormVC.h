#pragma once
// The form both document popovers share (ImageBrowserVC, DocumentEditCtl): name, description,
// date with its calendar, type, the preview that takes drops, and the save that records the
// document and stores its file and thumbnail in the data folder.
//
// The opener sets the record (none: a new document), a file or a still to store, and the item,
// then calls setValues() once before the popover shows. Sources chosen inside the popover (a
// file, a picture, a drop) replace the one before: the last one chosen is what the preview shows
// and what Save stores. The new pair of files is written under temporary names and swapped in
// only when complete; the old pair goes only after the data file was saved, and a failure at
// any step leaves files, records and data file as they were, with the reason in the form.

#include "Model/ZRM_DocumentRecords.h"
#include "ViewControllers/Documents/DocumentFileHandler.h"
#include "Views/ZRCalendarPopup.h"

#include <QDateTime>
#include <QImage>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <optional>

class DragDropImageView;
class ZRDocumentPair;
class QCalendarWidget;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class ZRData;
class ZRSegmentedControl;

class ZRDocumentFormVC : public QWidget
{
    Q_OBJECT

public:
    ~ZRDocumentFormVC() override;

    void setDocumentRecord(const ZRM_InventoryDocumentPtr &record) { m_documentRecord = record; }
    ZRM_InventoryDocumentPtr documentRecord() const { return m_documentRecord; }
    void setFileURL(const QUrl &url) { m_fileURL = url; }
    QUrl fileURL() const { return m_fileURL; }
    void setImageSnapshot(const QImage &image) { m_imageSnapshot = image; }
    QImage imageSnapshot() const { return m_imageSnapshot; }
    void setInventoryItemID(const QString &ID) { m_inventoryItemID = ID; }
    QString inventoryItemID() const { return m_inventoryItemID; }
    void setInventoryItemName(const QString &name) { m_inventoryItemName = name; }
    QString inventoryItemName() const { return m_inventoryItemName; }

    // Fills the form and the preview from the fields above.
    void setValues();

    // True when the popover was opened on a document together with a file or a still.
    bool isReplacingOldFile() const { return m_isReplacingOldFile; }
    // The preview as shown (null when empty).
    QImage previewImage() const { return m_preview; }
    // The source Save would store: a file's path, a picture, or neither.
    QString sourceFilePath() const { return m_source.filePath; }
    QImage sourceImage() const { return m_source.image; }
    bool hasSource() const { return !m_source.filePath.isEmpty() || !m_source.image.isNull(); }

    // Trimmed name empty: the message, nothing changed. Otherwise records the document, writes
    // its files, saves behind the "Saving ..." overlay and posts "DocRecordSave", or shows why
    // it could not.
    void save();
    void cancelClick();

    // Opens the date picker on the date field's day; the picked day is written into the field.
    void calendarButtonClick();
    // A file dropped on the preview (a null path: a picture without a file behind it).
    void dropComplete(const QString &path);

    static QString trimWhitespace(const QString &text);

    QPointer<QLabel> titleLabel;
    QPointer<QLineEdit> tagNameCtl;
    QPointer<QLineEdit> tagDescCtl;
    QPointer<QLineEdit> dateField;
    QPointer<QToolButton> calendarButton;
    QPointer<ZRSegmentedControl> documentTypeCtl;
    QPointer<DragDropImageView> imageView;
    QPointer<QLabel> dropLabel;
    QPointer<QLabel> errorLabel;
    QPointer<QPushButton> saveButton;
    QPointer<QPushButton> cancelButton;
    QPointer<ZRCalendarPopup> calendarPopover; // the date picker, made on first use
    QPointer<QCalendarWidget> calendarView;

    DocumentFileHandler docHandler;
    const QSizeF thumbNailDimension{229, 280};

protected:
    ZRDocumentFormVC(ZRData &store, QWidget *parent);

    // The form's column; subclasses put their own parts beside it.
    QWidget *formColumn() const { return m_formColumn; }
    QVBoxLayout *mainLayout() const { return m_mainLayout; }

    // Sources chosen inside the popover.
    void chooseFile(const QString &path);
    void choosePicture(const QImage &picture, const QString &path);
    // A drop was taken as the source, in place of the one chosen before.
    virtual void dropTaken() {}

    ZRData &m_store;

private:
    enum class SourceKind { None, File, Picture };
    struct Source
    {
        SourceKind kind = SourceKind::None;
        QString filePath;
        QImage image;
    };

    // What Save records, read from the form when it was pressed.
    struct Entry
    {
        bool isNew = false;
        QString documentID;
        QString name;
        QString desc;
        QDateTime date;
        qint64 type = 0;
    };

    void build();
    // Why the document cannot be saved now (it, or the item of a new one, was deleted); none
    // when it can.
    std::optional<QString> refusalToSave(bool isNew) const;
    // Records the entry (with the files of `pair`, swapped in, when there are new ones) and saves
    // behind the overlay; a failed save puts records and files back.
    void recordAndSave(const Entry &entry, const std::shared_ptr<ZRDocumentPair> &pair);
    // Shows `image`, the preview the stored thumbnail is made from, drawn for a dense screen from
    // its source: the picture, else the file at `path`.
    void showPreview(const QImage &image, const QString &path = QString(), const QImage &picture = QImage());
    void showError(const QString &text);
    void createCalendarPopover();

    ZRM_InventoryDocumentPtr m_documentRecord;
    QUrl m_fileURL;
    QImage m_imageSnapshot;
    QString m_inventoryItemID;
    QString m_inventoryItemName;
    bool m_isReplacingOldFile = false;
    bool m_saving = false;
    // The new files being written under temporary names, held here and by the worker only: the
    // form closed for good (a quit, when no completion comes any more) lets them go with both.
    std::shared_ptr<ZRDocumentPair> m_staging;
    Source m_source;
    QImage m_preview;
    QImage m_shownPreview; // m_preview as the well shows it
    QString m_shownDateText;  // the date field's text as setValues wrote it
    QDateTime m_shownDate;    // and the moment behind it, kept when the text stays

    QWidget *m_formColumn = nullptr;
    QVBoxLayout *m_mainLayout = nullptr;
};

// The details popover of a document (the album's): the form alone; dragging the preview out is
// allowed.
class DocumentEditCtl : public ZRDocumentFormVC
{
    Q_OBJECT

public:
    explicit DocumentEditCtl(ZRData &store, QWidget *parent = nullptr);

    void saveButtonClick() { save(); }
    void cancelButtonClick() { cancelClick(); }
};

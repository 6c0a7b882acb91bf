#include "ViewControllers/Documents/ZRDocumentFormVC.h"

#include "Imaging/ZRImageScaling.h"
#include "Model/ZRClock.h"
#include "Model/ZRData.h"
#include "Model/ZRDateUtilities.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRText.h"
#include "ViewControllers/Documents/DocumentFileHandler.h"
#include "ViewControllers/Documents/ZRDocumentFiles.h"
#include "Views/DragDropImageView.h"
#include "Views/KWTPopover.h"
#include "Views/ZRAccessibleNames.h"
#include "Views/ZRCalendarPopup.h"
#include "Views/ZREditorFooter.h"
#include "Views/ZRFormWidgets.h"
#include "Views/ZRProgressOverlay.h"
#include "Views/ZRSaveFeedback.h"
#include "Views/ZRSegmentedControl.h"
#include "Views/ZRThumbnailCache.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// `preview` as the well shows it: drawn again from its source (the picture, else the file at
// `path`) with twice its pixels in the same room, so a dense screen shows it sharp. The stored
// thumbnail is made from the preview itself, the same on any screen.
QImage denserPreview(const QImage &preview, const QString &path, const QImage &picture)
{
    if (preview.isNull())
        return preview;
    const QSizeF room = preview.deviceIndependentSize() * 2;
    const QImage source = !picture.isNull() ? picture
                          : path.isEmpty()  ? QImage()
                                            : DocumentFileHandler::contentPreview(path, room);
    if (source.isNull())
        return preview;
    QImage dense = ZRImage::imageByScalingProportionallyToSize(source, room);
    if (!preview.hasAlphaChannel())
        dense = ZRImage::flattenedOnWhite(dense); // as a stored thumbnail's margins are
    dense.setDevicePixelRatio(2);
    return dense;
}

// The files every document but `document` names, item documents and legacy ones alike.
QSet<QString> filesOfOtherDocuments(const ZRData &store, const ZRM_InventoryDocumentPtr &document)
{
    QSet<QString> named;
    if (!store.appData)
        return named;
    const auto name = [&named](const QString &path) {
        if (!path.isEmpty())
            named.insert(QDir::cleanPath(path));
    };
    for (const auto &other : store.appData->documents)
        if (other && other != document) {
            name(other->path);
            name(other->thumbnail);
        }
    for (const auto &other : store.appData->documentsArray)
        if (other) {
            name(other->path);
            name(other->thumbnail);
        }
    return named;
}

} // namespace

ZRDocumentFormVC::ZRDocumentFormVC(ZRData &store, QWidget *parent) : QWidget(parent), m_store(store)
{
    build();
}

ZRDocumentFormVC::~ZRDocumentFormVC() = default;

void ZRDocumentFormVC::build()
{
    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->setContentsMargins(14, 12, 14, 12);
    m_mainLayout->setSpacing(8);

    m_formColumn = new QWidget(this);
    m_formColumn->setObjectName(QStringLiteral("formColumn"));
    auto *column = new QVBoxLayout(m_formColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    titleLabel = zrFormTitle(m_formColumn);
    column->addWidget(titleLabel);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    tagNameCtl = zrFormField(QStringLiteral("tagNameCtl"), m_formColumn);
    tagDescCtl = zrFormField(QStringLiteral("tagDescCtl"), m_formColumn);
    dateField = new QLineEdit(m_formColumn);
    dateField->setObjectName(QStringLiteral("dateField"));
    dateField->setPlaceholderText(ZRCalendarPopup::dateFormat());
    calendarButton = new QToolButton(m_formColumn);
    calendarButton->setObjectName(QStringLiteral("calendarButton"));
    calendarButton->setText(QStringLiteral("…"));
    calendarButton->setToolTip(zrText("Pick the date in a calendar"));
    zraccess::nameAfterToolTip(calendarButton);
    connect(calendarButton, &QToolButton::clicked, this, &ZRDocumentFormVC::calendarButtonClick);
    auto *dateRow = new QHBoxLayout;
    dateRow->setSpacing(4);
    dateRow->addWidget(dateField, 1);
    dateRow->addWidget(calendarButton);
    documentTypeCtl = new ZRSegmentedControl(QStringLiteral("documentTypeCtl"),
                                             {zrText("Photo"), zrText("Document"), zrText("Receipt")}, m_formColumn);
    documentTypeCtl->setSelectedSegment(0);
    // As tall as its labels need, as the fields are: a message shown below the form takes its
    // room from the picture well, not from the segments' labels.
    documentTypeCtl->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    form->addRow(zrText("Name:"), tagNameCtl);
    form->addRow(zrText("Description:"), tagDescCtl);
    form->addRow(zrText("Date:"), dateRow);
    // A row of two takes no buddy: the field is named by the row's caption itself.
    dateField->setAccessibleName(zrText("Date:"));
    form->addRow(zrText("Type:"), documentTypeCtl);
    column->addLayout(form);

    imageView = new DragDropImageView(m_formColumn);
    imageView->setObjectName(QStringLiteral("imageView"));
    imageView->setMinimumSize(229, 240);
    imageView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    imageView->setStyleSheet(QStringLiteral("DragDropImageView { background: #f7f7f7; border: 1px dashed #c8c8c8; }"));
    imageView->setAttribute(Qt::WA_StyledBackground);
    connect(imageView, &DragDropImageView::dropComplete, this, &ZRDocumentFormVC::dropComplete);
    dropLabel = new QLabel(zrText("Drop a photo or a document here"), imageView);
    dropLabel->setObjectName(QStringLiteral("dropLabel"));
    dropLabel->setAlignment(Qt::AlignCenter);
    dropLabel->setWordWrap(true);
    dropLabel->setStyleSheet(QStringLiteral("color: #8a8a8a; background: transparent; border: none;"));
    auto *previewLayout = new QVBoxLayout(imageView);
    previewLayout->addWidget(dropLabel);
    column->addWidget(imageView, 1);

    errorLabel = new QLabel(this);
    errorLabel->setObjectName(QStringLiteral("errorLabel"));
    errorLabel->setWordWrap(true);
    errorLabel->setStyleSheet(QStringLiteral("color: #c0392b;"));
    errorLabel->hide();

    // Made in the order Tab takes, as they stand: Cancel, then Save.
    cancelButton = new QPushButton(zrText("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    saveButton = new QPushButton(zrText("Save"), this);
    saveButton->setObjectName(QStringLiteral("saveButton"));
    saveButton->setDefault(true);
    connect(saveButton, &QPushButton::clicked, this, &ZRDocumentFormVC::save);
    connect(cancelButton, &QPushButton::clicked, this, &ZRDocumentFormVC::cancelClick);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancelButton);
    buttons->addWidget(saveButton);

    auto *top = new QHBoxLayout;
    top->setObjectName(QStringLiteral("topLayout"));
    top->setSpacing(14);
    top->addWidget(m_formColumn, 0);
    m_mainLayout->addLayout(top, 1);
    m_mainLayout->addWidget(errorLabel);
    m_mainLayout->addLayout(buttons);
}

QString ZRDocumentFormVC::trimWhitespace(const QString &text)
{
    return text.trimmed();
}

void ZRDocumentFormVC::showPreview(const QImage &image, const QString &path, const QImage &picture)
{
    m_preview = image;
    m_shownPreview = denserPreview(image, path, picture);
    imageView->setImage(m_shownPreview);
    dropLabel->setVisible(image.isNull());
}

void ZRDocumentFormVC::showError(const QString &text)
{
    ZREditorFooter::showMessage(errorLabel, text);
}

void ZRDocumentFormVC::setValues()
{
    const auto showDate = [this](const QDateTime &date) {
        m_shownDate = date;
        m_shownDateText = ZRCalendarPopup::dateText(date.date());
        dateField->setText(m_shownDateText);
    };
    if (m_documentRecord) {
        titleLabel->setText(zrText("Edit document"));
        const qint64 type = m_documentRecord->type.toInt();
        documentTypeCtl->setSelectedSegment(type >= 0 && type < 3 ? int(type) : 0);
        tagNameCtl->setText(m_documentRecord->name);
        if (m_documentRecord->desc.isNull())
            m_documentRecord->desc = QStringLiteral("");
        tagDescCtl->setText(m_documentRecord->desc);
        showDate(m_documentRecord->dateAdded);
        if (!m_fileURL.isEmpty()) {
            m_isReplacingOldFile = true;
            chooseFile(m_fileURL.toLocalFile());
        } else if (!m_imageSnapshot.isNull()) {
            m_isReplacingOldFile = true;
            docHandler.createThumbnail(m_imageSnapshot);
            m_source = Source{SourceKind::Picture, QString(), m_imageSnapshot};
            showPreview(docHandler.thumbnail, QString(), m_imageSnapshot);
        } else {
            showPreview(ZRImage::readUpright(m_documentRecord->thumbnail), m_documentRecord->path);
        }
    } else {
        titleLabel->setText(zrText("Add a new document"));
        tagNameCtl->setText(m_inventoryItemName);
        tagDescCtl->setText(QStringLiteral(""));
        showDate(ZRClock::now());
        showPreview(QImage());
        if (!m_fileURL.isEmpty()) {
            chooseFile(m_fileURL.toLocalFile());
        } else if (!m_imageSnapshot.isNull()) {
            docHandler.createThumbnail(m_imageSnapshot);
            m_source = Source{SourceKind::Picture, QString(), m_imageSnapshot};
            showPreview(docHandler.thumbnail, QString(), m_imageSnapshot);
        }
        documentTypeCtl->setSelectedSegment(0);
    }
    imageView->setDragFileBaseName(tagNameCtl->text());
}

void ZRDocumentFormVC::chooseFile(const QString &path)
{
    // A refusal of the source chosen before says nothing of this one.
    errorLabel->hide();
    docHandler.cacheTheDocument(QUrl::fromLocalFile(path), QStringLiteral(""));
    m_source = Source{SourceKind::File, path, QImage()};
    showPreview(docHandler.thumbnail, path);
}

void ZRDocumentFormVC::choosePicture(const QImage &picture, const QString &path)
{
    errorLabel->hide();
    if (!path.isEmpty())
        docHandler.cacheTheDocument(QUrl::fromLocalFile(path), QStringLiteral(""));
    m_source = Source{SourceKind::Picture, QString(), picture};
    showPreview(picture);
}

void ZRDocumentFormVC::dropComplete(const QString &path)
{
    // The drop target already shows the dropped picture; it becomes the source.
    const QImage shown = imageView->image().toImage();
    // A folder, or a drop with neither a file nor a picture (a text, a web address), is no
    // document: what was chosen before stays, and the user is told.
    const bool folder = !path.isEmpty() && QFileInfo(path).isDir();
    if (folder || (path.isEmpty() && shown.isNull())) {
        imageView->setImage(m_shownPreview);
        showError(folder ? zrText("\"%1\" is a folder: drop a file or a picture.").arg(QFileInfo(path).fileName())
                         : zrText("Only a file or a picture can be dropped here."));
        return;
    }
    errorLabel->hide();
    // One document takes one file: the others of a drop of several are named as not added.
    QStringList others = imageView->lastDroppedFiles();
    if (!path.isEmpty() && others.size() > 1) {
        others.removeOne(path);
        QStringList names;
        for (const QString &other : std::as_const(others))
            names << QStringLiteral("\"%1\"").arg(QFileInfo(other).fileName());
        showError(zrText("One file makes one document: \"%1\" is taken; not added: %2.")
                      .arg(QFileInfo(path).fileName(), names.join(QStringLiteral(", "))));
    }
    if (!path.isEmpty())
        m_source = Source{SourceKind::File, path, QImage()};
    else
        m_source = Source{shown.isNull() ? SourceKind::None : SourceKind::Picture, QString(), shown};
    m_preview = shown;
    m_shownPreview = shown;
    dropLabel->setVisible(shown.isNull());
    dropTaken();
}

void ZRDocumentFormVC::calendarButtonClick()
{
    ZRCalendarPopup::openForField(calendarPopover, this, dateField, calendarButton);
    calendarView = calendarPopover->calendar;
}

void ZRDocumentFormVC::cancelClick()
{
    KWTPopover::closePopoverShowing(this);
}

void ZRDocumentFormVC::save()
{
    if (m_saving)
        return;
    errorLabel->hide();

    const QString name = tagNameCtl->text();
    if (trimWhitespace(name).isEmpty()) {
        ZREditorFooter::refuse(errorLabel, zrText("A document name cannot be empty!"), tagNameCtl);
        return;
    }
    // The moment shown is kept while its text stays; a typed date is that day at midnight.
    QDateTime date;
    const QString dateText = dateField->text().trimmed();
    if (dateText == m_shownDateText.trimmed()) {
        date = m_shownDate;
    } else if (!dateText.isEmpty()) {
        const std::optional<QDate> day = ZRCalendarPopup::readDate(dateText);
        if (!day) {
            ZREditorFooter::refuse(errorLabel, ZRCalendarPopup::notADateMessage(dateText), dateField);
            return;
        }
        date = zrdate::localDateTime(*day); // the day's first moment, also where its midnight is skipped
    }

    Entry entry;
    entry.isNew = !m_documentRecord;
    entry.documentID = entry.isNew ? ZRData::GetUUID() : m_documentRecord->ID;
    entry.name = name;
    entry.desc = tagDescCtl->text();
    entry.date = date;
    entry.type = qint64(std::max(0, documentTypeCtl->selectedSegment()));
    if (const std::optional<QString> refusal = refusalToSave(entry.isNew)) {
        showError(*refusal);
        return;
    }

    // The files first: when they cannot be written, nothing else changes. The copy (a film of
    // gigabytes, a file on a slow disk) and its thumbnail are written on a worker behind the
    // overlay, so the window stays live; the new files stay under temporary names until the
    // records take them.
    const bool keepsItsFile = m_source.kind == SourceKind::File && !entry.isNew
        && ZRDocumentFiles::isSameFile(m_source.filePath, m_documentRecord->path);
    if (m_source.kind == SourceKind::None || keepsItsFile) {
        recordAndSave(entry, nullptr);
        return;
    }
    auto pair = std::make_shared<ZRDocumentPair>(m_store.dataFolder(), entry.documentID);
    pair->keepClearOf(filesOfOtherDocuments(m_store, m_documentRecord));
    const ZRDocumentSource source{m_source.filePath, m_source.image};
    const QImage preview = m_preview;
    m_saving = true;
    m_staging = pair;
    QPointer<ZRDocumentFormVC> self(this);
    const std::weak_ptr<ZRDocumentPair> staging = pair;
    ZRProgressOverlay::run(
        this, QStringLiteral("Saving ..."), [pair, source, preview] { return pair->stage(source, preview); },
        [self, staging, entry](std::optional<QString> failure) {
            if (!self)
                return; // the popover went meanwhile: nothing is recorded, the staged files went with the pair
            const std::shared_ptr<ZRDocumentPair> pair = staging.lock();
            self->m_staging.reset();
            self->m_saving = false;
            // The document or its item may have gone while the files were written.
            if (!failure)
                failure = self->refusalToSave(entry.isNew);
            if (!failure)
                failure = entry.isNew ? pair->swapIn(QString(), QString())
                                      : pair->swapIn(self->m_documentRecord->path, self->m_documentRecord->thumbnail);
            if (failure) {
                pair->rollBack();
                qWarning("The document's file could not be stored: %s", qPrintable(*failure));
                self->showError(*failure);
                return;
            }
            self->recordAndSave(entry, pair);
        });
}

std::optional<QString> ZRDocumentFormVC::refusalToSave(bool isNew) const
{
    // The popover may outlive its record while the screen under it works: a save into a deleted
    // document or for a deleted item would store a record naming nothing, or files no record names.
    if (!isNew && !m_store.getDocumentfromID(m_documentRecord->ID))
        return zrText("This document has been deleted; the changes cannot be saved.");
    if (isNew && !m_inventoryItemID.isEmpty() && !m_store.getInventoryFromID(m_inventoryItemID))
        return zrText("The item of this document has been deleted; the document cannot be saved.");
    return std::nullopt;
}

void ZRDocumentFormVC::recordAndSave(const Entry &entry, const std::shared_ptr<ZRDocumentPair> &pair)
{
    ZRData &store = m_store;
    const bool isNew = entry.isNew;
    const QString &documentID = entry.documentID;
    const QString &name = entry.name;
    const QDateTime &date = entry.date;

    // The records, remembered so that a failed save can put them back.
    ZRM_InventoryDocumentPtr document = m_documentRecord;
    ZRM_InventoryDocument before;
    const QV_InventoryItemPtr item = store.getInventoryFromID(m_inventoryItemID);
    bool primaryChanged = false;
    QString primaryBefore;
    bool documentsWereAbsent = false;
    if (isNew) {
        bool hadDocuments = false;
        if (store.appData) {
            documentsWereAbsent = store.appData->documents.isNull();
            for (const auto &other : std::as_const(store.appData->documents))
                if (other && !other->itemID.isNull() && other->itemID == m_inventoryItemID)
                    hadDocuments = true;
        }
        document = store.insertNewInventoryDocument(name, entry.desc, QStringLiteral(""), QString(), date);
        document->ID = documentID;
        if (!hadDocuments && item) {
            primaryBefore = item->PrimaryDocumentID;
            item->PrimaryDocumentID = documentID;
            primaryChanged = true;
        }
        m_documentRecord = document;
    } else {
        before = *document;
    }
    document->itemID = m_inventoryItemID;
    document->name = name;
    document->desc = entry.desc;
    document->dateAdded = date;
    document->type = entry.type;
    if (pair) {
        document->path = pair->filePath();
        if (!pair->thumbnailPath().isEmpty())
            document->thumbnail = pair->thumbnailPath();
        // Old files under other names go with the save that records the new ones; a failed save
        // puts the record back, and a file a record names is never removed.
        for (const QString &old : pair->supersededFiles())
            store.removeFileAfterSave(old);
    }

    m_saving = true;
    QPointer<ZRDocumentFormVC> self(this);
    auto completion = [self, &store, pair, document, before, isNew, item, primaryChanged, primaryBefore,
                       documentsWereAbsent](const std::optional<QString> &failure) {
        if (failure) {
            // The data file still describes the old state: the records and files go back to it.
            if (pair)
                pair->rollBack();
            if (isNew) {
                if (store.appData) {
                    store.appData->documents.removeAll(document);
                    if (documentsWereAbsent && store.appData->documents.isEmpty())
                        store.appData->documents.setNull();
                }
                if (primaryChanged && item)
                    item->PrimaryDocumentID = primaryBefore;
            } else {
                *document = before;
            }
            if (self) {
                self->m_saving = false;
                if (isNew)
                    self->m_documentRecord.reset();
                self->showError(*failure);
            }
            return;
        }
        if (pair) {
            pair->commit();
            ZRThumbnailCache::shared().invalidateDocument(*document);
        }
        if (self)
            self->m_saving = false;
        ZRNotificationCenter::postNotification(ZRNotification::DocRecordSave);
    };
    zrsave::saveBehindOverlay(this, store, completion);
}

DocumentEditCtl::DocumentEditCtl(ZRData &store, QWidget *parent) : ZRDocumentFormVC(store, parent)
{
    setObjectName(QStringLiteral("DocumentEditCtl"));
}

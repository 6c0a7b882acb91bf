#pragma once
// The documents tab's side panel: the selected document's preview (or a note that there is none),
// the primary-document check box and the buttons that open, reveal, edit, replace or delete the
// document's file. Open and reveal act here; the other buttons report to the screen.

#include "Model/ZRItemDetailTexts.h"
#include "Model/ZRM_DocumentRecords.h"
#include "Views/ZRLatestWork.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <functional>

class KWTPopover;
class ZRImageButton;
class ZRImageView;

class ZRDocumentPanelView : public QWidget
{
    Q_OBJECT

public:
    explicit ZRDocumentPanelView(QWidget *parent = nullptr);

    // The document whose file the open and reveal buttons act on.
    ZRM_InventoryDocumentPtr document() const { return m_document; }
    void setDocument(const ZRM_InventoryDocumentPtr &document) { m_document = document; }

    // Shows the preview of the file at `path` as previewOfFile makes it. A path that names no
    // regular file (missing, a folder, a device) has none, known at once: the well is emptied and
    // false returned. Any other file is read on a worker (a camera's photo or a scanned PDF takes
    // a while) and true returned; meanwhile the well keeps the preview of the same file read
    // again, else stays empty. `done` then gets, on the main thread, whether a preview shows, unless
    // a later showPreviewOfFile or clearPreview came first or the panel is gone.
    bool showPreviewOfFile(const QString &path, std::function<void(bool shown)> done = {});
    // Empties the well; a preview still being read shows no more.
    void clearPreview();
    bool hasPreview() const;
    bool isReadingPreview() const { return m_reading.isRunning(); }
    // Whether the file of the last preview shown is a picture the image reader knows by its
    // header (not a page, nor an icon of another kind of file).
    bool previewIsPicture() const { return m_previewIsPicture; }

    // The preview of a file for a view of `size` logical points, with the pixels of a dense screen:
    // the file read as a picture, else its preview (a PDF's first page, else its type's icon); null
    // when there is none. `isPicture`, when given, tells whether the file is a picture the image
    // reader knows. Main thread only (the icon).
    static QImage previewOfFile(const QString &path, const QSize &size, bool *isPicture = nullptr);

    QPointer<ZRImageView> documentPreview;
    QPointer<QLabel> quickLookLabel;
    QPointer<QCheckBox> mainDocumentCeckbox;
    QPointer<QPushButton> openButton;
    QPointer<QPushButton> revealButton;
    QPointer<ZRImageButton> docRevealInFinderButton;
    QPointer<ZRImageButton> docopenExternalButton;
    QPointer<ZRImageButton> docImageDeleteButton;
    QPointer<ZRImageButton> docImageEditButton;
    QPointer<ZRImageButton> docReplaceFromCameraButton;
    QPointer<ZRImageButton> docReplaceFromFileButton;
    QPointer<QLabel> docImageEditLabel;

public Q_SLOTS:
    // Open the document's file with its default application; show it in the file manager.
    // Nothing happens without a document or with an empty path; a file that cannot be opened
    // or shown (deleted outside the program) gets a message at the control.
    void openButtonClick();
    void revealButtonClick();

public:
    KWTPopover *messagePopover() const;

Q_SIGNALS:
    // The user ticked or unticked the primary-document check box.
    void mainDocumentChanged(bool primary);
    void editImageRequested();
    void replaceFromCameraRequested();
    void replaceFromFileRequested();
    void deleteFileRequested();

private:
    // Reads the preview of the regular file at `path` for the well as it is now.
    void readPreview(const QString &path, std::function<void(bool shown)> done);
    // A message at `anchor` saying why the file was not opened or shown.
    void showFailure(QWidget *anchor, const QString &text);
    // What the clicked control's command calls with such a reason.
    std::function<void(const QString &)> failureShower();

    ZRM_InventoryDocumentPtr m_document;
    bool m_previewIsPicture = false;
    QString m_previewPath; // the file of the preview shown, and the well's size when it was read
    QSize m_previewRoom;
    QTimer m_previewReread;
    ZRLatestWork m_reading;
    QPointer<KWTPopover> m_messagePopover;
};

#include "ViewControllers/Inventory/ZRDocumentPanelView.h"

#include "Imaging/ZRImageScaling.h"
#include "Model/ZRRegularFiles.h"
#include "Model/ZRText.h"
#include "ViewControllers/Documents/DocumentFileHandler.h"
#include "ViewControllers/Inventory/ZRInventoryImages.h"
#include "Views/KWTPopover.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRImages.h"
#include "Views/ZRImageView.h"
#include "Views/ZRSaveFeedback.h"
#include "Views/ZRWorkspace.h"
#include "Views/ZRWrappingRowLayout.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <functional>

namespace {

// The preview well: white, a light grey edge and rounded corners around the picture.
class ZRPreviewWell : public ZRImageView
{
public:
    using ZRImageView::ZRImageView;

    std::function<void()> resized;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        ZRImageView::resizeEvent(event);
        if (resized)
            resized();
    }

    void paintEvent(QPaintEvent *event) override
    {
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath well;
            well.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
            painter.fillPath(well, Qt::white);
            painter.setPen(QColor::fromRgbF(0.9f, 0.9f, 0.9f));
            painter.drawPath(well);
        }
        ZRImageView::paintEvent(event);
    }
};

// Each picture comes in an available (N) and an unavailable (A) look. The selection rules set the
// shown look of some buttons themselves; the others show the unavailable one while disabled.
ZRImageButton *imageButton(QWidget *parent, const char *name, const QString &stem, const QString &tooltip)
{
    auto *button = new ZRImageButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setImageName(stem + QLatin1Char('N'));
    button->setInactiveImageName(stem + QLatin1Char('A'));
    button->setFixedSize(23, 23);
    button->setToolTip(tooltip);
    button->setEnabled(false);
    return button;
}

// What a worker makes of a document's file: the file read as a picture, else its content preview
// (a PDF's first page). The icon of any other file is drawn on the main thread: the icon theme is
// the window's.
struct FileContent
{
    QImage image;
    bool isPicture = false; // the image reader knows the file as a picture by its header
    bool isFile = false;    // a regular file: without a picture it shows its type's icon
    static FileContent fromFailure(const QString &) { return FileContent(); }
};

// Any thread. `size` is the well's: a picture or a page is made with the pixels of a dense screen.
FileContent contentOfFile(const QString &path, const QSize &size)
{
    FileContent content;
    if (!zrfile::isRegularFile(path))
        return content;
    content.isFile = true;
    // Read no more pixels than the well can show on a dense screen: a large photo decodes fast
    // at a fraction of its size.
    QImageReader reader(path);
    if (reader.canRead()) {
        // Known from the header: a picture too large for the reader's limit is still one.
        content.isPicture = true;
        content.image = ZRImage::readUprightWithin(reader, size * 2);
        if (!content.image.isNull())
            return content;
    }
    // A page is drawn for twice the well too, and fitted into it as a picture is.
    content.image = DocumentFileHandler::contentPreview(path, QSizeF(size * 2));
    return content;
}

// The preview of what contentOfFile made: the content, else the file's icon. Main thread only.
QImage previewOf(const FileContent &content, const QString &path, const QSize &size)
{
    if (!content.image.isNull() || !content.isFile)
        return content.image;
    return DocumentFileHandler::iconForFile(path, QSizeF(size * 2));
}

} // namespace

ZRDocumentPanelView::ZRDocumentPanelView(QWidget *parent) : QWidget(parent)
{
    ZRImages::initResources();
    setObjectName(QStringLiteral("documentPanel"));

    auto *well = new ZRPreviewWell(this);
    documentPreview = well;
    // A window made larger would stretch a preview read for the smaller well: read it again once
    // the resizing rests.
    m_previewReread.setSingleShot(true);
    m_previewReread.setInterval(100);
    // A preview being read looks at the well's size again once it arrives.
    connect(&m_previewReread, &QTimer::timeout, this, [this] {
        const QSize room = documentPreview->size();
        if (!m_previewPath.isEmpty() && !isReadingPreview()
            && (room.width() > m_previewRoom.width() || room.height() > m_previewRoom.height()))
            showPreviewOfFile(m_previewPath);
    });
    well->resized = [this] { m_previewReread.start(); };
    documentPreview->setObjectName(QStringLiteral("documentPreview"));
    documentPreview->setMinimumSize(160, 160);
    documentPreview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    quickLookLabel = new QLabel(zrText("No preview available"), documentPreview);
    quickLookLabel->setObjectName(QStringLiteral("quickLookLabel"));
    quickLookLabel->setAlignment(Qt::AlignCenter);
    QPalette grey = quickLookLabel->palette();
    grey.setColor(QPalette::WindowText, QColor(150, 150, 150));
    quickLookLabel->setPalette(grey);
    auto *wellLayout = new QVBoxLayout(documentPreview);
    wellLayout->addWidget(quickLookLabel);

    docImageEditButton = imageButton(this, "docImageEditButton", QStringLiteral("DocImageEdit"), zrText("Edit image"));
    docImageEditLabel = new QLabel(zrText("Edit image"), this);
    docImageEditLabel->setObjectName(QStringLiteral("docImageEditLabel"));
    QFont small = docImageEditLabel->font();
    small.setPixelSize(11);
    docImageEditLabel->setFont(small);
    docImageEditLabel->setPalette(grey);
    docReplaceFromCameraButton = imageButton(this, "docReplaceFromCameraButton", QStringLiteral("DocCamera"),
                                             zrText("Replace with a camera photo"));
    docReplaceFromFileButton =
        imageButton(this, "docReplaceFromFileButton", QStringLiteral("DocFromFile"), zrText("Replace with a file"));
    docImageDeleteButton = imageButton(this, "docImageDeleteButton", QStringLiteral("DocDelete2"), zrText("Delete the file"));
    docRevealInFinderButton =
        imageButton(this, "docRevealInFinderButton", QStringLiteral("RevealInFinder"), zrText("Show in Folder"));
    docopenExternalButton = imageButton(this, "docopenExternalButton", QStringLiteral("Eye"), zrText("Open"));

    // Made after the picture's buttons above them, and Show in Folder before Open to its right:
    // Tab follows the order they are made in.
    mainDocumentCeckbox = new QCheckBox(zrText("Primary document"), this);
    mainDocumentCeckbox->setObjectName(QStringLiteral("mainDocumentCeckbox"));
    mainDocumentCeckbox->setToolTip(zrText("The picture that stands for the item in the lists"));
    mainDocumentCeckbox->setEnabled(false);
    connect(mainDocumentCeckbox, &QCheckBox::clicked, this, &ZRDocumentPanelView::mainDocumentChanged);

    revealButton = new QPushButton(zrText("Show in Folder"), this);
    revealButton->setObjectName(QStringLiteral("revealButton"));
    revealButton->setEnabled(false);
    openButton = new QPushButton(zrText("Open"), this);
    openButton->setObjectName(QStringLiteral("openButton"));
    openButton->setEnabled(false);
    connect(openButton, &QPushButton::clicked, this, &ZRDocumentPanelView::openButtonClick);
    connect(revealButton, &QPushButton::clicked, this, &ZRDocumentPanelView::revealButtonClick);

    connect(docImageEditButton, &ZRImageButton::actionSent, this, &ZRDocumentPanelView::editImageRequested);
    connect(docReplaceFromCameraButton, &ZRImageButton::actionSent, this,
            &ZRDocumentPanelView::replaceFromCameraRequested);
    connect(docReplaceFromFileButton, &ZRImageButton::actionSent, this, &ZRDocumentPanelView::replaceFromFileRequested);
    connect(docImageDeleteButton, &ZRImageButton::actionSent, this, &ZRDocumentPanelView::deleteFileRequested);
    connect(docRevealInFinderButton, &ZRImageButton::actionSent, this, &ZRDocumentPanelView::revealButtonClick);
    connect(docopenExternalButton, &ZRImageButton::actionSent, this, &ZRDocumentPanelView::openButtonClick);

    auto *tools = new QHBoxLayout;
    tools->setSpacing(6);
    tools->addWidget(docImageEditButton);
    tools->addWidget(docImageEditLabel);
    tools->addStretch(1);
    tools->addWidget(docReplaceFromCameraButton);
    tools->addWidget(docReplaceFromFileButton);
    tools->addWidget(docImageDeleteButton);
    tools->addWidget(docRevealInFinderButton);
    tools->addWidget(docopenExternalButton);

    // With a large desktop font the check box and the buttons do not share one line of the
    // panel (the details do not grow sideways): the buttons then go onto a line of their own
    // rather than cutting the texts.
    auto *buttons = new ZRWrappingRowLayout(ZRWrappingRowLayout::LeastWidth::WholeRow);
    buttons->setSpacing(6);
    buttons->addWidget(mainDocumentCeckbox);
    auto *fileButtons = new QHBoxLayout;
    fileButtons->setSpacing(6);
    fileButtons->addWidget(revealButton);
    fileButtons->addWidget(openButton);
    buttons->addGroup(fileButtons, Qt::AlignRight);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(6);
    layout->addWidget(documentPreview, 1);
    layout->addLayout(tools);
    layout->addLayout(buttons);
}

QImage ZRDocumentPanelView::previewOfFile(const QString &path, const QSize &size, bool *isPicture)
{
    const FileContent content = contentOfFile(path, size);
    if (isPicture)
        *isPicture = content.isPicture;
    return previewOf(content, path, size);
}

bool ZRDocumentPanelView::showPreviewOfFile(const QString &path, std::function<void(bool shown)> done)
{
    // The preview shown stays while its file is read again (a reload, a larger well).
    if (path.isEmpty() || path != m_previewPath)
        clearPreview();
    if (!zrfile::isRegularFile(path)) {
        clearPreview();
        return false;
    }
    readPreview(path, std::move(done));
    return true;
}

void ZRDocumentPanelView::readPreview(const QString &path, std::function<void(bool shown)> done)
{
    const QSize room = documentPreview->size();
    m_previewRoom = room;
    m_reading.start([path, room] { return contentOfFile(path, room); },
                    [this, path, room, done = std::move(done)](const FileContent &content) {
                        const QImage preview = previewOf(content, path, room);
                        if (preview.isNull()) {
                            clearPreview();
                        } else {
                            documentPreview->setImage(preview);
                            m_previewIsPicture = content.isPicture;
                            m_previewPath = path;
                        }
                        // The well may have grown while the file was read.
                        m_previewReread.start();
                        if (done)
                            done(!preview.isNull());
                    });
}

void ZRDocumentPanelView::clearPreview()
{
    m_reading.cancel();
    documentPreview->clear();
    m_previewIsPicture = false;
    m_previewPath.clear();
}

bool ZRDocumentPanelView::hasPreview() const
{
    return documentPreview->hasImage();
}

void ZRDocumentPanelView::openButtonClick()
{
    if (!m_document || m_document->path.isEmpty())
        return;
    ZRWorkspace::openDocumentFile(m_document->path, failureShower());
}

void ZRDocumentPanelView::revealButtonClick()
{
    if (!m_document || m_document->path.isEmpty())
        return;
    ZRWorkspace::revealDocumentFile(m_document->path, failureShower());
}

std::function<void(const QString &)> ZRDocumentPanelView::failureShower()
{
    // The reason may come after the desktop's launcher has ended, by when the panel may be gone.
    QPointer<QWidget> control = qobject_cast<QWidget *>(sender());
    return [panel = QPointer<ZRDocumentPanelView>(this), control](const QString &text) {
        if (panel)
            panel->showFailure(control ? control.data() : panel->openButton.data(), text);
    };
}

void ZRDocumentPanelView::showFailure(QWidget *anchor, const QString &text)
{
    zrsave::showMessage(m_messagePopover, anchor, this, text);
}

KWTPopover *ZRDocumentPanelView::messagePopover() const
{
    return m_messagePopover;
}

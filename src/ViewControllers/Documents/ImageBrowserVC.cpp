#include "ViewControllers/Documents/ImageBrowserVC.h"

#include "Imaging/ZRImageScaling.h"
#include "Model/ZRText.h"
#include "ViewControllers/Documents/ZRMediaLibraryView.h"
#include "Views/DragDropImageView.h"
#include "Views/ZRFileDialog.h"
#include "Views/ZRProgressOverlay.h"
#include "Views/ZRSegmentedControl.h"
#include "Views/ZRWorkspace.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString defaultFileChoice(QWidget *parent, const QString &title)
{
    return ZRFileDialog::chooseFile(parent, title, QFileDialog::AcceptOpen,
                                    ZRWorkspace::chooserFolder(QStandardPaths::PicturesLocation));
}

QToolButton *sourceButton(QWidget *parent, const char *name, const QString &title, const QString &icon)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(title);
    button->setIcon(QIcon::fromTheme(icon));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setCheckable(true);
    button->setAutoRaise(true);
    return button;
}

} // namespace

ImageBrowserVC::FileChooser &ImageBrowserVC::fileChooser()
{
    static FileChooser chooser = defaultFileChoice;
    return chooser;
}

ImageBrowserVC::ImageBrowserVC(ZRData &store, QWidget *parent) : ZRDocumentFormVC(store, parent)
{
    setObjectName(QStringLiteral("ImageBrowserVC"));
    // The preview here only takes drops; the album's details popover lets it be dragged out.
    imageView->setAllowDrag(false);

    auto *media = new QWidget(this);
    media->setObjectName(QStringLiteral("mediaColumn"));
    // Wide enough for the source buttons and a column of the largest tiles; the popover gives
    // the column more where the screen has room (see the Items screen's popover).
    media->setMinimumWidth(240);
    auto *column = new QVBoxLayout(media);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    folderButton = sourceButton(media, "folderButton", zrText("File ..."), QStringLiteral("document-open"));
    folderButton->setToolTip(zrText("Choose a file"));
    photosButton = sourceButton(media, "photosButton", zrText("Pictures"), QStringLiteral("folder-pictures"));
    photosButton->setToolTip(zrText("The pictures of your Pictures folder"));
    connect(folderButton, &QToolButton::clicked, this, &ImageBrowserVC::folderClick);
    connect(photosButton, &QToolButton::clicked, this, &ImageBrowserVC::photosClick);
    buttons->addWidget(folderButton);
    buttons->addWidget(photosButton);
    buttons->addStretch(1);
    column->addLayout(buttons);

    mediaBrowser = new ZRMediaLibraryView(media);
    connect(mediaBrowser, &ZRMediaLibraryView::picked, this, &ImageBrowserVC::imageBrowserSelectionDidChange);
    column->addWidget(mediaBrowser, 1);

    if (auto *top = findChild<QHBoxLayout *>(QStringLiteral("topLayout")))
        top->addWidget(media, 1);
    // Tab takes the pictures column after the form beside it, and Cancel and Save last: the
    // footer was made before the column.
    QWidget::setTabOrder(documentTypeCtl, folderButton);
    QWidget::setTabOrder(folderButton, photosButton);
    QWidget::setTabOrder(photosButton, mediaBrowser->imageBrowserView);
    QWidget::setTabOrder(mediaBrowser->imageBrowserView, mediaBrowser->zoomSlider);
    QWidget::setTabOrder(mediaBrowser->zoomSlider, cancelButton);
    QWidget::setTabOrder(cancelButton, saveButton);
    resize(820, 520);

    photosClick();
}

void ImageBrowserVC::selectSourceButton(MediaSource source)
{
    m_mediaSource = source;
    folderButton->setChecked(source == MediaSource::Folder);
    photosButton->setChecked(source == MediaSource::Pictures);
}

void ImageBrowserVC::photosClick()
{
    selectSourceButton(MediaSource::Pictures);
    mediaBrowser->setEmptyText(QString());
    mediaBrowser->model()->setFolder(ZRMediaLibraryView::picturesFolder());
}

void ImageBrowserVC::folderClick()
{
    selectSourceButton(MediaSource::Folder);
    mediaBrowser->model()->clear();
    mediaBrowser->setEmptyText(zrText("Choose a file with the File button, or drop one on the preview."));
    const QString path = fileChooser()(this, zrText("Add a document"));
    if (path.isEmpty())
        return;
    newSourceChoice();
    chooseFile(path);
}

void ImageBrowserVC::imageBrowserSelectionDidChange(const QString &path)
{
    if (path.isEmpty())
        return;
    // A camera photo takes a while to decode whole (seconds for a large one): it is read on a
    // worker behind the overlay, so the window stays live. Only the last source chosen counts.
    const quint64 pick = newSourceChoice();
    QPointer<ImageBrowserVC> self(this);
    ZRProgressOverlay::run(
        this, zrText("Reading ..."), [path] { return ZRImage::readUpright(path); },
        [self, path, pick](const QImage &picture) {
            if (!self || pick != self->m_sourceChoices)
                return;
            if (picture.isNull()) {
                // Not a picture after all: stored as the file it is.
                self->chooseFile(path);
                return;
            }
            self->choosePicture(picture, path);
        });
}

quint64 ImageBrowserVC::newSourceChoice()
{
    // A drop still being read gives way too: its picture would arrive after this one.
    imageView->cancelDropReading();
    return ++m_sourceChoices;
}

void ImageBrowserVC::dropTaken()
{
    ++m_sourceChoices;
    mediaBrowser->imageBrowserView->clearSelection();
}

void ImageBrowserVC::showEvent(QShowEvent *event)
{
    ZRDocumentFormVC::showEvent(event);
    if (!m_focusedOnce) {
        m_focusedOnce = true;
        tagNameCtl->setFocus();
    }
}

#include "ViewControllers/Documents/DXImageEditor.h"

#include "Imaging/ZRImageScaling.h"
#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRNotificationNames.h"
#include "Model/ZRText.h"
#include "ViewControllers/Documents/ZRDocumentFiles.h"
#include "ViewControllers/Documents/ZREditorImageView.h"
#include "Views/KWTConfirmPopoverVC.h"
#include "Views/KWTPopover.h"
#include "Views/ZRAnimation.h"
#include "Views/ZRCellViews.h"
#include "Views/ZRProgressOverlay.h"
#include "Views/ZRThumbnailCache.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QtMath>

namespace {

QPushButton *button(QWidget *parent, const char *name, const QString &title)
{
    auto *result = new QPushButton(title, parent);
    result->setObjectName(QString::fromLatin1(name));
    result->setAutoDefault(false);
    return result;
}

// The most picture memory the editor takes on: some 268 megapixels at four bytes each.
constexpr qint64 kEditablePictureBytes = qint64(1) << 30;

// The whole picture of a document, upright. The image reader refuses to make a picture above its
// allocation limit (some 33 megapixels, less than many phones take): the editor needs every pixel,
// so the picture is made for the reader, up to the editor's own bound.
QImage readEditablePicture(const QString &path)
{
    const QImage picture = ZRImage::wholeUprightBeyondLimit(path, kEditablePictureBytes);
    return picture.isNull() ? ZRImage::readUpright(path) : picture;
}

} // namespace

// --- BackgroundView -------------------------------------------------------------------------------------

BackgroundView::BackgroundView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BackgroundView"));
    setAttribute(Qt::WA_NoSystemBackground);
}

void BackgroundView::setOpacity(double opacity)
{
    m_opacity = opacity;
    update();
}

void BackgroundView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, float(0.5 * m_opacity)));
}

void BackgroundView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void BackgroundView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void BackgroundView::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

void BackgroundView::wheelEvent(QWheelEvent *event)
{
    event->accept();
}

// --- ImageEditorAnimator --------------------------------------------------------------------------------

ImageEditorAnimator::ImageEditorAnimator() = default;

ImageEditorAnimator::~ImageEditorAnimator()
{
    if (m_animation)
        m_animation->stop();
    if (m_presenting)
        m_presenting->removeEventFilter(this);
    delete m_backgroundView;
}

bool ImageEditorAnimator::isAnimating() const
{
    return m_animation && m_animation->state() == QAbstractAnimation::Running;
}

void ImageEditorAnimator::layoutPresented()
{
    if (!m_backgroundView || !m_presenting)
        return;
    m_backgroundView->setGeometry(m_presenting->rect());
    if (!m_presented)
        return;
    const QSize size = m_backgroundView->size() - QSize(kInset, kInset);
    const QPoint centre = m_backgroundView->rect().center();
    m_presented->setGeometry(centre.x() - size.width() / 2, centre.y() - size.height() / 2 + qRound(m_centerYOffset),
                             size.width(), size.height());
}

bool ImageEditorAnimator::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_presenting && event->type() == QEvent::Resize)
        layoutPresented();
    return QObject::eventFilter(watched, event);
}

void ImageEditorAnimator::animate(double from, double to, std::function<void()> done)
{
    if (m_animation)
        m_animation->stop();
    auto *animation = new QVariantAnimation(this);
    m_animation = animation;
    animation->setDuration(ZRAnimation::durationMs(kDurationMs));
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    // The backdrop paints its own alpha: a graphics effect over these widgets would make the
    // window lay out its sections again, which can widen it.
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const double progress = value.toDouble();
        if (m_backgroundView)
            m_backgroundView->setOpacity(progress);
        m_centerYOffset = kSlide * (1 - progress);
        layoutPresented();
    });
    connect(animation, &QVariantAnimation::finished, this, [this, to, done = std::move(done)] {
        if (m_backgroundView)
            m_backgroundView->setOpacity(to);
        m_centerYOffset = kSlide * (1 - to);
        layoutPresented();
        if (done)
            done();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void ImageEditorAnimator::animatePresentationOfViewController(DXImageEditor *presented, QWidget *presenting)
{
    m_presented = presented;
    m_presenting = presenting;
    m_backgroundView = new BackgroundView(presenting);
    presenting->installEventFilter(this);
    // A sibling above the backdrop, not its child: either may go first when the window closes.
    presented->setParent(presenting);
    m_centerYOffset = kSlide;
    layoutPresented();
    m_backgroundView->show();
    m_backgroundView->raise();
    presented->show();
    presented->raise();
    presented->setFocus();
    QPointer<DXImageEditor> editor(presented);
    animate(0, 1, [editor] {
        if (editor)
            editor->showImage();
    });
}

void ImageEditorAnimator::animateDismissalOfViewController(std::function<void()> done)
{
    animate(1, 0, [this, done = std::move(done)] {
        if (m_backgroundView)
            m_backgroundView->hide();
        if (done)
            done();
    });
}

// --- DXImageEditor --------------------------------------------------------------------------------------

DXImageEditor::DXImageEditor(ZRData &store, QWidget *owner) : QWidget(owner), m_store(store), m_owner(owner)
{
    setObjectName(QStringLiteral("DXImageEditor"));
    setAttribute(Qt::WA_StyledBackground, false);
    hide();

    // A long name ends in "…" between the buttons, and reads whole under the pointer: a plain
    // label would ask for the whole name's width and show its middle cut off at both ends.
    documentTitle = new ZRCellLabel(this);
    documentTitle->setObjectName(QStringLiteral("documentTitle"));
    documentTitle->setAlignment(Qt::AlignCenter);
    QFont titleFont = documentTitle->font();
    titleFont.setPixelSize(15);
    titleFont.setBold(true);
    documentTitle->setFont(titleFont);
    documentTitle->setTextFormat(Qt::PlainText);

    closeBtn = button(this, "closeBtn", zrText("Close"));
    saveButton = button(this, "saveButton", zrText("Save"));
    saveButton->setDefault(true);

    IKV = new ZREditorImageView(this);
    errorLabel = new QLabel(this);
    errorLabel->setObjectName(QStringLiteral("errorLabel"));
    errorLabel->setAlignment(Qt::AlignCenter);
    errorLabel->setWordWrap(true);
    QPalette warning = errorLabel->palette();
    warning.setColor(QPalette::WindowText, QColor(0xb0, 0x00, 0x20));
    errorLabel->setPalette(warning);
    errorLabel->hide();

    cropButton = button(this, "cropButton", zrText("Crop"));
    cropButton->setCheckable(true);
    cropButton->setToolTip(zrText("Drag the frame or its handles over the part to keep"));
    rotateBtn = button(this, "rotateBtn", zrText("Rotate"));
    rotateBtn->setToolTip(zrText("Turn the picture with the slider"));
    sliderCtl = new QSlider(Qt::Horizontal, this);
    sliderCtl->setObjectName(QStringLiteral("sliderCtl"));
    sliderCtl->setRange(-180, 180);
    sliderCtl->setValue(0);
    sliderCtl->setMinimumWidth(220);
    sliderCtl->setToolTip(zrText("Rotation in degrees"));
    cropConfirmButton = button(this, "cropConfirmButton", zrText("Apply"));
    cropCancelButton = button(this, "cropCancelButton", zrText("Cancel"));

    connect(closeBtn, &QPushButton::clicked, this, &DXImageEditor::closeButtonHandler);
    connect(saveButton, &QPushButton::clicked, this, &DXImageEditor::saveButtonHandler);
    connect(cropButton, &QPushButton::clicked, this, [this] { cropStartAction(); });
    connect(rotateBtn, &QPushButton::clicked, this, &DXImageEditor::rotateBtnAction);
    connect(sliderCtl, &QSlider::valueChanged, this, &DXImageEditor::rotateAction);
    connect(cropConfirmButton, &QPushButton::clicked, this, &DXImageEditor::cropConfirmAction);
    connect(cropCancelButton, &QPushButton::clicked, this, &DXImageEditor::cropCancelAction);
    connect(IKV, &ZREditorImageView::imageDidChange, this, [this] { IKV->zoomImageToFit(); });

    auto *top = new QHBoxLayout;
    top->addWidget(closeBtn);
    top->addWidget(documentTitle, 1);
    top->addWidget(saveButton);

    auto *tools = new QHBoxLayout;
    tools->addWidget(cropButton);
    tools->addWidget(rotateBtn);
    tools->addSpacing(12);
    tools->addWidget(sliderCtl);
    tools->addStretch(1);
    tools->addWidget(cropCancelButton);
    tools->addWidget(cropConfirmButton);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 12);
    layout->setSpacing(8);
    layout->addLayout(top);
    layout->addWidget(IKV, 1);
    layout->addWidget(errorLabel);
    layout->addLayout(tools);

    m_askClosePopover = new KWTPopover(new ImageEditAskClose, this);
    m_askClosePopover->setCanBecomeKey(true);
    m_askClosePopover->setFillColor(QColor());

    ZRNotificationCenter::defaultCenter().addObserver(ZRNotification::ImageCLoseConfirm, this,
                                                      [this](const QVariant &) { imageCloseConfirmed(); });
    resetModes();
}

DXImageEditor::~DXImageEditor() = default;

void DXImageEditor::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), 5, 5);
    painter.fillPath(outline, QColor::fromRgbF(0.9f, 0.9f, 0.9f));
}

void DXImageEditor::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
}

bool DXImageEditor::focusNextPrevChild(bool next)
{
    if (!isPresented())
        return QWidget::focusNextPrevChild(next);
    // While the editor shows, Tab goes round its own controls: the screen under the backdrop is
    // out of the keyboard's reach as it is out of the mouse's.
    QList<QWidget *> controls;
    for (QWidget *widget = nextInFocusChain(); widget && widget != this; widget = widget->nextInFocusChain())
        if (isAncestorOf(widget) && (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled()
            && widget->isVisibleTo(this))
            controls.append(widget);
    if (controls.isEmpty())
        return true;
    const qsizetype count = controls.size();
    const qsizetype at = controls.indexOf(window()->focusWidget());
    const qsizetype target = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    controls.at(target)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void DXImageEditor::presentFrom(QWidget *presenting, std::unique_ptr<ImageEditorAnimator> animator)
{
    if (m_animator || !presenting || !animator)
        return;
    m_animator = std::move(animator);
    // The document's own name from the first frame: the picture comes once the editor is in
    // place, and a large one takes a while to read.
    documentTitle->setText(m_document ? m_document->name : QString());
    m_animator->animatePresentationOfViewController(this, presenting);
}

void DXImageEditor::dismissViewController()
{
    if (!m_animator || m_dismissing)
        return;
    m_dismissing = true;
    QPointer<DXImageEditor> self(this);
    m_animator->animateDismissalOfViewController([self] {
        if (!self)
            return;
        // Back to its owner, hidden; the animator (and its backdrop) go once its signal is done.
        self->hide();
        self->setParent(self->m_owner);
        self->m_animator.release()->deleteLater();
        self->m_dismissing = false;
    });
}

void DXImageEditor::resetModes()
{
    m_isCropping = false;
    m_isRotating = false;
    m_rotationStartedInCrop = false;
    m_currentRotationAngle = 0;
    m_sliderAngle = 0;
    const QSignalBlocker quiet(sliderCtl);
    sliderCtl->setValue(0);
    cropButton->setChecked(false);
    if (IKV) {
        IKV->setToolMode(ZREditorImageView::ToolMode::None);
        IKV->setRotationAngle(0);
    }
    showModeControls();
}

void DXImageEditor::showModeControls()
{
    const bool busy = m_isCropping || m_isRotating;
    cropConfirmButton->setVisible(busy);
    cropCancelButton->setVisible(busy);
    // A crop started during a rotation hides the slider until it ends; a rotation started during
    // a crop shows it at once, so the Rotate button always shows what it started.
    sliderCtl->setVisible(m_isRotating && (!m_isCropping || m_rotationStartedInCrop));
    cropButton->setChecked(m_isCropping);
    const bool hasPicture = IKV->hasImage();
    cropButton->setEnabled(hasPicture);
    rotateBtn->setEnabled(hasPicture);
    saveButton->setEnabled(hasPicture);
}

void DXImageEditor::runPictureWork(const QString &label, std::function<QImage()> work,
                                   void (DXImageEditor::*show)(const QImage &))
{
    const quint64 job = ++m_pictureJobs;
    QPointer<DXImageEditor> self(this);
    ZRProgressOverlay::run(this, label, std::move(work), [self, job, show](const QImage &picture) {
        // The editor closed, or went on to another picture, meanwhile: this one is not wanted.
        if (self && job == self->m_pictureJobs)
            (self.data()->*show)(picture);
    });
}

void DXImageEditor::showImage()
{
    documentTitle->setText(m_document ? m_document->name : QString());
    // Nothing of the picture before shows while this one is read.
    showEmptyImage();
    m_imageChanged = false;
    const QString path = m_document ? m_document->path : QString();
    if (path.isEmpty()) {
        showReadPicture(QImage());
        return;
    }
    // A large photo takes seconds to decode: it is read on a worker behind the overlay, so the
    // window stays live.
    runPictureWork(zrText("Reading ..."), [path] { return readEditablePicture(path); }, &DXImageEditor::showReadPicture);
}

void DXImageEditor::showReadPicture(const QImage &picture)
{
    IKV->setImage(picture);
    IKV->zoomImageToFit();
    errorLabel->setVisible(picture.isNull());
    errorLabel->setText(picture.isNull() ? zrText("The picture of this document could not be read.") : QString());
    // Each opening starts at rest: a mode or an angle left from another document would apply to this one.
    m_imageChanged = false;
    resetModes();
}

void DXImageEditor::showEmptyImage()
{
    ++m_pictureJobs; // a picture still being read or made is not wanted any more
    IKV->setImage(QImage());
    errorLabel->hide();
    resetModes();
}

void DXImageEditor::showEditedPicture(const QImage &picture)
{
    // A crop or a rotation baked into the picture: nothing of it is left to apply.
    IKV->setImage(picture);
    IKV->zoomImageToFit();
    resetModes();
}

void DXImageEditor::cropStartAction()
{
    if (m_isCropping) {
        cropCancelAction();
        return;
    }
    errorLabel->hide();
    IKV->setToolMode(ZREditorImageView::ToolMode::Crop);
    m_isCropping = true;
    m_rotationStartedInCrop = false;
    showModeControls();
}

void DXImageEditor::rotateBtnAction()
{
    // Pressed again, Rotate ends its rotation, also during a crop: the crop has its own button.
    if (m_isRotating) {
        cancelRotation();
        return;
    }
    errorLabel->hide();
    m_isRotating = true;
    m_rotationStartedInCrop = m_isCropping;
    showModeControls();
}

void DXImageEditor::applyRotation()
{
    IKV->setRotationAngle(m_currentRotationAngle * 3.141592653589793 / 180);
    IKV->zoomImageToFit();
}

void DXImageEditor::rotateAction()
{
    const double value = sliderCtl->value();
    const double change = value - m_sliderAngle;
    m_sliderAngle = value;
    m_currentRotationAngle += change;
    applyRotation();
    m_imageChanged = true;
}

void DXImageEditor::cropConfirmAction()
{
    m_imageChanged = true;
    if (m_isCropping) {
        const QRect keep = IKV->selectionInImage();
        IKV->setToolMode(ZREditorImageView::ToolMode::None);
        if (!keep.isEmpty()) {
            // The crop bakes any rotation into the picture; turning a large one takes seconds, so
            // the crop is made on a worker behind the overlay.
            const QImage picture = IKV->unturnedImage();
            const double angle = IKV->rotationAngle();
            runPictureWork(
                zrText("Cropping ..."),
                [picture, angle, keep] { return ZREditorImageView::turnedPicture(picture, angle).copy(keep); },
                &DXImageEditor::showEditedPicture);
        } else {
            // A selection off the picture (or of no size) crops nothing, and a rotation under
            // way stays. The crop ends as any confirmed crop does; the user is told why the
            // picture did not change.
            m_isCropping = false;
            showModeControls();
            errorLabel->setText(zrText("Nothing was cropped: the selection held none of the picture."));
            errorLabel->show();
        }
    } else if (m_isRotating) {
        m_isRotating = false;
        rotateFinalize();
        showModeControls();
    }
}

void DXImageEditor::cropCancelAction()
{
    if (m_isCropping) {
        IKV->setToolMode(ZREditorImageView::ToolMode::None);
        m_isCropping = false;
        showModeControls();
    } else if (m_isRotating) {
        cancelRotation();
    }
}

void DXImageEditor::cancelRotation()
{
    m_currentRotationAngle -= m_sliderAngle;
    m_sliderAngle = 0;
    applyRotation();
    m_isRotating = false;
    showModeControls();
}

void DXImageEditor::rotateFinalize()
{
    // The turned picture becomes the picture, held here until saved: nothing is written on the
    // way. Turning a large picture takes seconds: it is turned on a worker behind the overlay.
    const QImage picture = IKV->unturnedImage();
    const double angle = IKV->rotationAngle();
    runPictureWork(
        zrText("Rotating ..."), [picture, angle] { return ZREditorImageView::turnedPicture(picture, angle); },
        &DXImageEditor::showEditedPicture);
}

void DXImageEditor::saveButtonHandler()
{
    if (!m_document || !IKV->hasImage())
        return;
    // The document may have been deleted while its picture was edited (from the screen under the
    // editor, or by the phone): its files went with it, and writing them again would leave files
    // that no record names.
    if (!m_store.getDocumentfromID(m_document->ID)) {
        showSaveFailure(zrText("This document has been deleted; the changes cannot be saved."));
        return;
    }
    if (m_savingPicture)
        return;
    // Encoding a large picture takes seconds: it is written on a worker behind the overlay, so
    // the window stays live meanwhile.
    m_savingPicture = true;
    // A rotation not applied yet is saved as shown: the picture is turned on the worker too.
    const QImage picture = IKV->unturnedImage();
    const double angle = IKV->rotationAngle();
    const ZRM_InventoryDocumentPtr document = m_document;
    const QString path = document->path;
    const QString thumbnail = document->thumbnail;
    QPointer<DXImageEditor> self(this);
    ZRProgressOverlay::run(
        this, QStringLiteral("Saving ..."),
        [picture, angle, path, thumbnail] {
            return ZRDocumentFiles::replaceImageFiles(ZREditorImageView::turnedPicture(picture, angle), path,
                                                      thumbnail);
        },
        [self, document](const std::optional<QString> &failure) {
            if (self)
                self->m_savingPicture = false;
            if (!failure)
                ZRThumbnailCache::shared().invalidateDocument(*document);
            if (!self)
                return;
            if (failure) {
                self->showSaveFailure(*failure);
                return;
            }
            ZRNotificationCenter::defaultCenter().post(ZRNotification::DocRecordSave);
            // A close question left open would answer for a later opening.
            if (self->m_askClosePopover->isShown())
                self->m_askClosePopover->close();
            self->m_imageChanged = false;
            self->showEmptyImage();
            self->dismissViewController();
        });
}

void DXImageEditor::showSaveFailure(const QString &cause)
{
    qWarning("The edited picture could not be saved: %s", qPrintable(cause));
    auto *alert = new QMessageBox(QMessageBox::Critical, zrText("Error saving the file."),
                                  zrText("Error saving the file."), QMessageBox::Ok, window());
    alert->setObjectName(QStringLiteral("saveErrorAlert"));
    alert->setInformativeText(
        zrText("An error happened while trying to save your image! Your image changes have not been saved.")
        + QStringLiteral("\n\n") + cause);
    alert->setWindowModality(Qt::WindowModal);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->open();
}

void DXImageEditor::closeButtonHandler()
{
    if (m_imageChanged) {
        if (m_askClosePopover->closeIfShown())
            return;
        m_askClosePopover->setBehavior(KWTPopoverBehaviorApplicationDefined);
        m_askClosePopover->showRelativeToRect(QRectF(closeBtn->rect()), closeBtn, KWTPopoverEdgeAbove);
        return;
    }
    finishClosing();
}

void DXImageEditor::imageCloseConfirmed()
{
    if (!isPresented())
        return;
    m_imageChanged = false;
    QPointer<DXImageEditor> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (!self)
                return;
            if (self->m_askClosePopover->isShown())
                self->m_askClosePopover->close();
            self->finishClosing();
        },
        Qt::QueuedConnection);
}

void DXImageEditor::closeDroppingChange()
{
    if (!isPresented())
        return;
    if (m_askClosePopover && m_askClosePopover->isShown())
        m_askClosePopover->close();
    m_imageChanged = false;
    finishClosing();
}

void DXImageEditor::finishClosing()
{
    showEmptyImage();
    dismissViewController();
}

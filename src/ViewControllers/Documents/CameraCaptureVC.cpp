/*
 * Takes a still photo from a camera: a live preview, a choice of camera and size, and a snapshot
 * that can be retaken until it is used. Frames flow from the camera source straight to the
 * preview, while a still comes back by signal after the button asked for it, is scaled and kept in
 * m_still. Using the photo posts it as a notification; cancelling closes the popover without one.
 * The camera runs only while the view is shown, and m_finished keeps it from starting again once
 * the user has used a photo or cancelled.
 */
#include "ViewControllers/Documents/CameraCaptureVC.h"

#include "Imaging/ZRImageScaling.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRNotificationNames.h"
#include "Model/ZRText.h"
#include "Views/KWTPopover.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QShowEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

// --- AVCaptureVideoPreviewView --------------------------------------------------------------------------

AVCaptureVideoPreviewView::AVCaptureVideoPreviewView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("videoPreview"));
    setMinimumSize(320, 240);
}

void AVCaptureVideoPreviewView::setFrame(const QImage &frame)
{
    m_frame = frame;
    update();
}

void AVCaptureVideoPreviewView::setPlaceholderText(const QString &text)
{
    m_placeholder = text;
    update();
}

void AVCaptureVideoPreviewView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(34, 34, 34));
    if (!m_frame.isNull()) {
        // Fits the whole frame inside the view and centres it: a 1280 × 720 frame in a 640 × 480
        // view is drawn at 640 × 360, with 60 left free above and below.
        const QSizeF fitted = QSizeF(m_frame.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
        const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_frame);
    } else if (!m_placeholder.isEmpty()) {
        painter.setPen(QColor(220, 220, 220));
        painter.drawText(rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap, m_placeholder);
    }
    painter.setPen(QPen(QColor::fromRgbF(1.0f, 0.67f, 0.0f), 1));
    painter.setBrush(Qt::NoBrush);
    // Moved in by half a pixel so that the one-pixel line lies wholly inside the widget; on the
    // edge itself half of it would be cut off.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

// --- CameraCaptureVC ------------------------------------------------------------------------------------

QSize CameraCaptureVC::stillSizeForIndex(int index)
{
    switch (index) {
    case Small: return QSize(320, 240);
    case Medium: return QSize(640, 480);
    // Full size and an index of −1 both end here. The default QSize is invalid, which stillArrived
    // reads as "do not scale".
    default: return QSize();
    }
}

CameraCaptureVC::CameraCaptureVC(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CameraCaptureVC"));

    videoPreview = new AVCaptureVideoPreviewView(this);
    cameraCombo = new QComboBox(this);
    cameraCombo->setObjectName(QStringLiteral("cameraCombo"));
    cameraCombo->setMinimumWidth(180);
    resolutionCombo = new QComboBox(this);
    resolutionCombo->setObjectName(QStringLiteral("resolutionCombo"));
    resolutionCombo->addItems({zrText("320 × 240"), zrText("640 × 480"), zrText("Full size")});
    resolutionCombo->setToolTip(zrText("The size of the photo"));

    snapImageView = new QLabel(this);
    snapImageView->setObjectName(QStringLiteral("snapImageView"));
    snapImageView->setFixedSize(160, 120);
    snapImageView->setAlignment(Qt::AlignCenter);
    snapImageView->setFrameShape(QFrame::StyledPanel);

    takeSnapBtn = new QPushButton(zrText("Take Photo"), this);
    takeSnapBtn->setObjectName(QStringLiteral("takeSnapBtn"));
    takeSnapBtn->setDefault(true);
    useImageBtn = new QPushButton(zrText("Use Photo"), this);
    useImageBtn->setObjectName(QStringLiteral("useImageBtn"));
    useImageBtn->setEnabled(false);
    cancelBtn = new QPushButton(zrText("Cancel"), this);
    cancelBtn->setObjectName(QStringLiteral("cancelBtn"));

    errorStringCtl = new QLabel(this);
    errorStringCtl->setObjectName(QStringLiteral("errorStringCtl"));
    errorStringCtl->setWordWrap(true);
    QPalette warning = errorStringCtl->palette();
    warning.setColor(QPalette::WindowText, QColor(0xb0, 0x00, 0x20));
    errorStringCtl->setPalette(warning);

    auto *choices = new QGridLayout;
    choices->addWidget(new QLabel(zrText("Camera:"), this), 0, 0);
    choices->addWidget(cameraCombo, 0, 1);
    choices->addWidget(new QLabel(zrText("Size:"), this), 1, 0);
    choices->addWidget(resolutionCombo, 1, 1);
    choices->setColumnStretch(1, 1);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(takeSnapBtn);
    buttons->addWidget(useImageBtn);
    buttons->addStretch(1);
    buttons->addWidget(cancelBtn);

    auto *bottom = new QHBoxLayout;
    bottom->addLayout(choices, 1);
    bottom->addWidget(snapImageView);
    bottom->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(videoPreview, 1);
    layout->addLayout(bottom);
    layout->addWidget(errorStringCtl);

    // The activated signal comes only from the user's choice, so setting the indexes in
    // setupPreview neither restarts the camera nor writes the setting back.
    connect(cameraCombo, &QComboBox::activated, this, [this] { cameraChangeAction(); });
    connect(resolutionCombo, &QComboBox::activated, this, [this] { resolutionChangeAction(); });
    connect(takeSnapBtn, &QPushButton::clicked, this, &CameraCaptureVC::takeSnapAction);
    connect(useImageBtn, &QPushButton::clicked, this, &CameraCaptureVC::useImageAction);
    connect(cancelBtn, &QPushButton::clicked, this, &CameraCaptureVC::cancelAction);

    // Last, because it fills the combo boxes and may write to the error label and the preview.
    setupPreview();
}

CameraCaptureVC::~CameraCaptureVC()
{
    // Stopped here, while the source and the preview that receives its frames both still exist.
    stopCapture();
}

void CameraCaptureVC::setupPreview()
{
    m_source = ZRCameraSource::factory()();
    connect(m_source.get(), &ZRCameraSource::previewFrame, videoPreview, &AVCaptureVideoPreviewView::setFrame);
    connect(m_source.get(), &ZRCameraSource::stillCaptured, this, &CameraCaptureVC::stillArrived);

    const QList<ZRCameraDevice> devices = m_source->devices();
    for (const ZRCameraDevice &device : devices)
        cameraCombo->addItem(device.description, device.id);
    const int preferred = m_source->defaultDeviceIndex();
    // With one camera the only entry is selected, and with none the index is −1, which
    // cameraChangeAction ignores.
    if (devices.size() >= 2)
        cameraCombo->setCurrentIndex(preferred);
    else
        cameraCombo->setCurrentIndex(devices.isEmpty() ? -1 : 0);

    // A stored index the list does not have selects nothing: stills then come as captured.
    const int stored = QSettings().value(kCaptureImageSizeKey, 0).toInt();
    resolutionCombo->setCurrentIndex(stored >= 0 && stored < resolutionCombo->count() ? stored : -1);

    if (devices.isEmpty()) {
        videoPreview->setPlaceholderText(zrText("No camera was found on this computer."));
        cameraCombo->setEnabled(false);
    }
    // The empty list is tested first, so setDevice is not called without a camera. On failure the
    // source is not started.
    if (devices.isEmpty() || !m_source->setDevice(preferred, stillSizeForIndex(resolutionCombo->currentIndex()))) {
        showInputError();
        return;
    }
    m_source->start();
}

void CameraCaptureVC::showInputError()
{
    errorStringCtl->setText(zrText("Error: Couldn't initialize the capture input"));
    // Without a camera a photo cannot be taken: the button says so instead of doing nothing.
    takeSnapBtn->setEnabled(false);
}

// The old camera stops before the new one is set. If that fails the photo button goes off, but the
// camera list stays usable, and a camera that works turns the button on again and clears the
// message.
void CameraCaptureVC::cameraChangeAction()
{
    const int index = cameraCombo->currentIndex();
    if (index < 0)
        return;
    m_source->stop();
    if (!m_source->setDevice(index, stillSizeForIndex(resolutionCombo->currentIndex()))) {
        showInputError();
        return;
    }
    errorStringCtl->clear();
    takeSnapBtn->setEnabled(true);
    m_source->start();
}

void CameraCaptureVC::resolutionChangeAction()
{
    const int index = resolutionCombo->currentIndex();
    QSettings settings;
    // The index is stored, not the size, so the order of the entries in the list must stay as it
    // is for stored choices to keep their meaning.
    settings.setValue(kCaptureImageSizeKey, index);
    settings.sync();
    // The camera captures at least the chosen size, so a still is never enlarged to it.
    m_source->setLeastResolution(stillSizeForIndex(index));
}

void CameraCaptureVC::takeSnapAction()
{
    if (!m_source->hasInput())
        return;
    // Only asks for the photo; the image arrives later in stillArrived.
    m_source->captureStill();
}

void CameraCaptureVC::stillArrived(const QImage &still)
{
    // An empty still changes nothing: an earlier photo stays on show and can still be used.
    if (still.isNull())
        return;
    // The size chosen when the still arrives; a later change does not rescale it.
    const QSize size = stillSizeForIndex(resolutionCombo->currentIndex());
    // This scaled image is what gets used; the small picture below is made from it for display
    // only.
    m_still = size.isValid() ? ZRImage::imageByScalingProportionallyToSize(still, QSizeF(size)) : still;
    // A pixel for each of the screen's, so a dense screen shows the snapshot sharp.
    snapImageView->setPixmap(QPixmap::fromImage(ZRImage::fittedForScreen(m_still, snapImageView->contentsRect().size(),
                                                                          snapImageView->devicePixelRatioF())));
    // Stays enabled from now on, as each later still simply replaces m_still.
    useImageBtn->setEnabled(true);
}

void CameraCaptureVC::useImageAction()
{
    if (m_still.isNull())
        return;
    // Set before anything else, so that a show event during or after the notification cannot start
    // the camera again.
    m_finished = true;
    stopCapture();
    // The same image goes out under one of two names, depending on whether it replaces an existing
    // image or is a new one. The popover is not closed here, unlike in cancelAction.
    ZRNotificationCenter::defaultCenter().post(m_isUpdatingExistingImage ? ZRNotification::imageCaptureModifyDone
                                                                         : ZRNotification::imageCaptureDone,
                                               QVariant::fromValue(m_still));
}

void CameraCaptureVC::cancelAction()
{
    m_finished = true;
    stopCapture();
    KWTPopover::closePopoverShowing(this);
}

void CameraCaptureVC::stopCapture()
{
    // Reached more than once in one session: cancelling stops the camera, and the hide event that
    // follows stops it again, so the source has to accept a stop when it is not running.
    if (m_source)
        m_source->stop();
}

void CameraCaptureVC::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Covers a view shown again after being hidden. On the first showing setupPreview has usually
    // started the camera already, hence the isRunning test.
    if (!m_finished && m_source->hasInput() && !m_source->isRunning())
        m_source->start();
}

void CameraCaptureVC::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // However the popover closed (Escape, a click outside, the screen's own command), the camera stops.
    stopCapture();
}

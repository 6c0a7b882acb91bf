#pragma once
// The camera screen of the documents panel: a live preview, the camera list, the still size list,
// the last still taken and buttons to take a still, use it and cancel. It writes no file: "use"
// posts the still ("imageCaptureDone" for a new document, "imageCaptureModifyDone" for the
// selected document's new picture) and the Items screen hands it to the document popover.
//
// The camera runs from the screen's making until use, cancel, or the screen being hidden or
// destroyed (its popover closed by Escape or a click outside included). Without a usable camera
// the screen says so and taking a still does nothing.

#include "ViewControllers/Documents/ZRCameraSource.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;

// Hosts the live preview: the newest frame fitted in, with an orange hairline around it, or a
// note when there is nothing to show.
class AVCaptureVideoPreviewView : public QWidget
{
    Q_OBJECT

public:
    explicit AVCaptureVideoPreviewView(QWidget *parent = nullptr);

    QImage frame() const { return m_frame; }
    void setFrame(const QImage &frame);
    QString placeholderText() const { return m_placeholder; }
    void setPlaceholderText(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_frame;
    QString m_placeholder;
};

class CameraCaptureVC : public QWidget
{
    Q_OBJECT

public:
    // The still sizes of the size list, by index; any other index delivers the still as captured.
    enum StillSize { Small = 0, Medium = 1, AsCaptured = 2 };
    static QSize stillSizeForIndex(int index);
    static inline const QString kCaptureImageSizeKey = QStringLiteral("captureImageSize");

    explicit CameraCaptureVC(QWidget *parent = nullptr);
    ~CameraCaptureVC() override;

    bool IsUpdatingExistingImage() const { return m_isUpdatingExistingImage; }
    void setIsUpdatingExistingImage(bool updating) { m_isUpdatingExistingImage = updating; }

    // The controls' actions.
    void cameraChangeAction();
    void resolutionChangeAction();
    void takeSnapAction();
    void useImageAction();
    void cancelAction();

    // Stops the camera (the screen keeps its still).
    void stopCapture();

    ZRCameraSource *source() const { return m_source.get(); }
    QImage still() const { return m_still; }

    QPointer<QComboBox> cameraCombo;
    QPointer<QComboBox> resolutionCombo;
    QPointer<QLabel> snapImageView;
    QPointer<QPushButton> useImageBtn;
    QPointer<QPushButton> takeSnapBtn;
    QPointer<QPushButton> cancelBtn;
    QPointer<AVCaptureVideoPreviewView> videoPreview;
    QPointer<QLabel> errorStringCtl;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void setupPreview();
    void showInputError();
    void stillArrived(const QImage &still);

    std::unique_ptr<ZRCameraSource> m_source;
    QImage m_still;
    bool m_isUpdatingExistingImage = false;
    bool m_finished = false; // used or cancelled: the camera stays off
};

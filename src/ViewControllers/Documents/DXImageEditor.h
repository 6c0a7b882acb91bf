#pragma once
// The image editor: one document's picture shown over the window, cropped with a selection,
// turned with a slider, and saved over the document's file and thumbnail. The Items screen makes
// one editor, keeps it, and presents it for each document with a new ImageEditorAnimator, which
// lays a dimming BackgroundView over the window and slides the editor in.
//
// The editor changes no record and saves no data file: it rewrites the two files the document
// names and posts "DocRecordSave". Closing with unsaved changes asks first ("ImageCLoseConfirm").

#include "Model/ZRM_DocumentRecords.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class DXImageEditor;
class KWTPopover;
class QLabel;
class QPushButton;
class QSlider;
class QVariantAnimation;
class ZRData;
class ZREditorImageView;

// The dimmed backdrop under the editor: black at half alpha, and it swallows the clicks that would
// reach the screen under it.
class BackgroundView : public QWidget
{
    Q_OBJECT

public:
    explicit BackgroundView(QWidget *parent = nullptr);

    // 0 (clear) to 1 (black at half alpha), as it fades in.
    double opacity() const { return m_opacity; }
    void setOpacity(double opacity);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    double m_opacity = 0;
};

// One presentation of the editor and its dismissal: the backdrop fades in over the presenting
// view while the editor, 25 points smaller than it each way, slides 100 points up into the centre.
// The dismissal runs it backwards.
class ImageEditorAnimator : public QObject
{
    Q_OBJECT

public:
    ImageEditorAnimator();
    ~ImageEditorAnimator() override;

    static constexpr int kInset = 25;
    static constexpr double kSlide = 100;
    static constexpr int kDurationMs = 250;

    void animatePresentationOfViewController(DXImageEditor *presented, QWidget *presenting);
    // Fades out and slides down; `done` runs when the backdrop is hidden.
    void animateDismissalOfViewController(std::function<void()> done);

    BackgroundView *backgroundView() const { return m_backgroundView; }
    // The editor's vertical offset from the centre: 100 at the start, 0 when in place.
    double centerYOffset() const { return m_centerYOffset; }
    bool isAnimating() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutPresented();
    void animate(double from, double to, std::function<void()> done);

    QPointer<BackgroundView> m_backgroundView;
    QPointer<DXImageEditor> m_presented;
    QPointer<QWidget> m_presenting;
    QPointer<QVariantAnimation> m_animation;
    double m_centerYOffset = kSlide;
};

class DXImageEditor : public QWidget
{
    Q_OBJECT

public:
    // `owner` keeps the editor between presentations (it is hidden there); `store` holds the
    // documents it edits.
    explicit DXImageEditor(ZRData &store, QWidget *owner = nullptr);
    ~DXImageEditor() override;

    ZRM_InventoryDocumentPtr document() const { return m_document; }
    void setDocument(const ZRM_InventoryDocumentPtr &document) { m_document = document; }

    // Over `presenting` (its whole area) with `animator`; nothing while already presented.
    void presentFrom(QWidget *presenting, std::unique_ptr<ImageEditorAnimator> animator);
    void dismissViewController();
    // Goes at once, without asking, its change dropped: the data set its document belongs to is
    // being replaced (a restore, the sample data, delete all), and a save would write the picture
    // over the files of the data set that takes its place.
    void closeDroppingChange();
    bool isPresented() const { return m_animator != nullptr; }
    ImageEditorAnimator *animator() const { return m_animator.get(); }

    // Loads the document's picture, with every mode and angle back at rest: read on a worker
    // behind the overlay, it shows a moment later.
    void showImage();
    // Clears the picture, so the next opening never shows this one.
    void showEmptyImage();

    // The actions of the editor's controls.
    void closeButtonHandler();
    void saveButtonHandler();
    void cropStartAction();
    void rotateBtnAction();
    void rotateAction();
    void cropConfirmAction();
    void cropCancelAction();

    bool isCropping() const { return m_isCropping; }
    bool isRotating() const { return m_isRotating; }
    bool imageChanged() const { return m_imageChanged; }
    double currentRotationAngle() const { return m_currentRotationAngle; }
    double sliderAngle() const { return m_sliderAngle; }
    KWTPopover *askClosePopover() const { return m_askClosePopover; }

    QPointer<ZREditorImageView> IKV;
    QPointer<QLabel> documentTitle;
    QPointer<QLabel> errorLabel;
    QPointer<QPushButton> closeBtn;
    QPointer<QPushButton> saveButton;
    QPointer<QPushButton> cropButton;
    QPointer<QPushButton> cropConfirmButton;
    QPointer<QPushButton> cropCancelButton;
    QPointer<QPushButton> rotateBtn;
    QPointer<QSlider> sliderCtl;

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Runs `work` on a worker behind the overlay labelled `label`, then `show`s the picture it made,
    // unless the editor closed or started other picture work meanwhile.
    void runPictureWork(const QString &label, std::function<QImage()> work, void (DXImageEditor::*show)(const QImage &));
    void showReadPicture(const QImage &picture);
    void showEditedPicture(const QImage &picture);
    void applyRotation();
    void cancelRotation();
    void rotateFinalize();
    // Back to rest: no crop, no rotation under way, both angles and the slider at 0.
    void resetModes();
    void showModeControls();
    void imageCloseConfirmed();
    void finishClosing();
    void showSaveFailure(const QString &cause);

    ZRData &m_store;
    ZRM_InventoryDocumentPtr m_document;
    QPointer<QWidget> m_owner;
    QPointer<KWTPopover> m_askClosePopover;
    std::unique_ptr<ImageEditorAnimator> m_animator;
    bool m_dismissing = false;
    bool m_isCropping = false;
    bool m_isRotating = false;
    // The rotation was started while cropping: its slider shows over the crop.
    bool m_rotationStartedInCrop = false;
    bool m_imageChanged = false;
    bool m_savingPicture = false; // the edited picture is being written behind the overlay
    quint64 m_pictureJobs = 0;    // counts the pictures asked of a worker: only the last one shows
    double m_currentRotationAngle = 0;
    double m_sliderAngle = 0;
};

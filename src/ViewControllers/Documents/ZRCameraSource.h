#pragma once
// Where the camera screen gets its pictures: the computer's cameras through Qt Multimedia, or a
// stand-in that tests put in its place. A source lists the cameras, attaches one, runs it (live
// frames for the preview) and takes stills; the screen never talks to the system's camera itself.

#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

struct ZRCameraDevice
{
    QString id;
    QString description;
};

namespace ZRCameraFormats {

// The capture resolution for a wanted still size: the smallest offered resolution at least
// `least` in both directions (so a still is never enlarged), else the largest one; with no
// wanted size (a still as captured), the largest. Invalid when nothing is offered.
QSize chooseResolution(const QList<QSize> &offered, const QSize &least);

} // namespace ZRCameraFormats

class ZRCameraSource : public QObject
{
    Q_OBJECT

public:
    using Factory = std::function<std::unique_ptr<ZRCameraSource>()>;
    // Makes the source of each new camera screen; tests put their own in its place.
    static Factory &factory();

    ~ZRCameraSource() override = default;

    // The cameras in the order the system lists them, and the position of its default one (-1
    // when there is none).
    virtual QList<ZRCameraDevice> devices() const = 0;
    virtual int defaultDeviceIndex() const = 0;

    // Attaches the camera at `index`, set to capture at least `least` (invalid: its largest
    // size). False, with no camera attached, when it cannot be used.
    virtual bool setDevice(int index, const QSize &least) = 0;
    virtual bool hasInput() const = 0;
    // A new wanted still size for the attached camera.
    virtual void setLeastResolution(const QSize &least) = 0;

    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;

    // Asks the attached camera for a still, delivered by stillCaptured on the main thread. False,
    // and nothing comes, without a camera.
    virtual bool captureStill() = 0;

Q_SIGNALS:
    void previewFrame(const QImage &frame);
    void stillCaptured(const QImage &still);
    // A still that did not come; nothing is shown for it.
    void captureFailed();

protected:
    explicit ZRCameraSource(QObject *parent = nullptr) : QObject(parent) {}
};

// The computer's cameras, through Qt Multimedia.
std::unique_ptr<ZRCameraSource> makeSystemCameraSource();

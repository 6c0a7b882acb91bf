/*
 * Picks a capture resolution and drives one system camera at a time through Qt Multimedia.
 * Attaching a camera drops the previous one, builds a session with a still capture and a video
 * sink, then sets the format; preview frames and stills come back as signals. The camera pointer
 * doubles as the attached flag: session, capture and sink exist exactly while it is set. Until a
 * device has been attached, starting, stopping and changing the resolution do nothing and a still
 * is refused.
 */
#include "ViewControllers/Documents/ZRCameraSource.h"

#include <QCamera>
#include <QCameraDevice>
#include <QCameraFormat>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>

namespace ZRCameraFormats {

QSize chooseResolution(const QList<QSize> &offered, const QSize &least)
{
    QSize best;
    QSize largest;
    // Widened to 64 bits before multiplying, so a huge size cannot overflow int.
    const auto area = [](const QSize &size) { return qint64(size.width()) * size.height(); };
    for (const QSize &size : offered) {
        if (!size.isValid())
            continue;
        if (!largest.isValid() || area(size) > area(largest))
            largest = size;
        // With 640x480, 1280x720 and 1920x1080 offered, a least of 1000x700 gives 1280x720, while
        // 4000x3000 fits none and falls back to 1920x1080. Of equal areas the first offered stays.
        if (least.isValid() && size.width() >= least.width() && size.height() >= least.height()
            && (!best.isValid() || area(size) < area(best)))
            best = size;
    }
    return best.isValid() ? best : largest;
}

} // namespace ZRCameraFormats

namespace {

class SystemCameraSource : public ZRCameraSource
{
public:
    // Listed once, so an index handed out by devices() still means the same camera in setDevice.
    SystemCameraSource() { m_devices = QMediaDevices::videoInputs(); }

    ~SystemCameraSource() override { detach(); }

    QList<ZRCameraDevice> devices() const override
    {
        QList<ZRCameraDevice> list;
        for (const QCameraDevice &device : m_devices)
            list.append({QString::fromLatin1(device.id()), device.description()});
        return list;
    }

    int defaultDeviceIndex() const override
    {
        // Asked afresh, unlike the stored list; a default missing from that list falls back to the
        // first camera.
        const QCameraDevice preferred = QMediaDevices::defaultVideoInput();
        for (qsizetype i = 0; i < m_devices.size(); ++i)
            if (m_devices.at(i) == preferred)
                return int(i);
        return m_devices.isEmpty() ? -1 : 0;
    }

    bool setDevice(int index, const QSize &least) override
    {
        // Comes before the checks, so each false return leaves no camera attached.
        detach();
        if (index < 0 || index >= m_devices.size())
            return false;
        auto camera = std::make_unique<QCamera>(m_devices.at(index));
        if (camera->error() != QCamera::NoError) {
            qWarning("The camera could not be used: %s", qPrintable(camera->errorString()));
            return false;
        }
        // The capture pipeline is made only for a camera that exists: without one there is none.
        m_session = std::make_unique<QMediaCaptureSession>();
        m_capture = std::make_unique<QImageCapture>();
        m_sink = std::make_unique<QVideoSink>();
        m_session->setImageCapture(m_capture.get());
        m_session->setVideoSink(m_sink.get());
        // These connections end with the sink and capture that detach() destroys, so attaching
        // again does not deliver frames twice.
        connect(m_sink.get(), &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
            if (frame.isValid())
                Q_EMIT previewFrame(frame.toImage());
        });
        connect(m_capture.get(), &QImageCapture::imageCaptured, this,
                [this](int, const QImage &still) { Q_EMIT stillCaptured(still); });
        connect(m_capture.get(), &QImageCapture::errorOccurred, this,
                [this](int, QImageCapture::Error, const QString &text) {
                    qWarning("A still could not be taken: %s", qPrintable(text));
                    Q_EMIT captureFailed();
                });
        m_camera = std::move(camera);
        m_session->setCamera(m_camera.get());
        // Needs both the camera and the capture in place. The camera is not started here.
        applyResolution(least);
        return true;
    }

    bool hasInput() const override { return m_camera != nullptr; }

    void setLeastResolution(const QSize &least) override
    {
        if (!m_camera)
            return;
        // The format is changed with the camera stopped, and only one that was running starts
        // again.
        const bool running = m_camera->isActive();
        if (running)
            m_camera->stop();
        applyResolution(least);
        if (running)
            m_camera->start();
    }

    void start() override
    {
        if (m_camera)
            m_camera->start();
    }

    void stop() override
    {
        if (m_camera)
            m_camera->stop();
    }

    bool isRunning() const override { return m_camera && m_camera->isActive(); }

    bool captureStill() override
    {
        if (!m_camera || !m_capture->isAvailable())
            return false;
        // A negative id means the request was not accepted.
        return m_capture->capture() >= 0;
    }

private:
    void detach()
    {
        // The camera is stopped and unhooked first, and the session goes before the capture and
        // sink it points to.
        stop();
        if (m_session)
            m_session->setCamera(nullptr);
        m_camera.reset();
        m_session.reset();
        m_capture.reset();
        m_sink.reset();
    }

    void applyResolution(const QSize &least)
    {
        const QList<QCameraFormat> formats = m_camera->cameraDevice().videoFormats();
        QList<QSize> offered;
        for (const QCameraFormat &format : formats)
            offered << format.resolution();
        const QSize chosen = ZRCameraFormats::chooseResolution(offered, least);
        // A camera that lists no formats keeps its own defaults.
        if (!chosen.isValid())
            return;
        // Several formats can share a resolution; the first listed is taken.
        for (const QCameraFormat &format : formats)
            if (format.resolution() == chosen) {
                m_camera->setCameraFormat(format);
                break;
            }
        m_capture->setResolution(chosen);
    }

    QList<QCameraDevice> m_devices;
    std::unique_ptr<QMediaCaptureSession> m_session;
    std::unique_ptr<QImageCapture> m_capture;
    std::unique_ptr<QVideoSink> m_sink;
    std::unique_ptr<QCamera> m_camera;
};

} // namespace

ZRCameraSource::Factory &ZRCameraSource::factory()
{
    static Factory make = [] { return makeSystemCameraSource(); };
    return make;
}

std::unique_ptr<ZRCameraSource> makeSystemCameraSource()
{
    return std::make_unique<SystemCameraSource>();
}

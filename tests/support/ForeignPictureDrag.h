#pragma once
// The data of a picture dragged from another program, as the desktop hands it to a drop: the
// picture's file bytes under their type ("image/png"), offered also as a picture and decoded only
// when the picture itself is asked for, each time, as the platform's drag data does. It notes
// whether the main thread decoded it.

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QMimeData>
#include <QStringList>
#include <QThread>

#include <atomic>

namespace kavlo::test {

class ForeignPictureDrag : public QMimeData
{
public:
    explicit ForeignPictureDrag(const QByteArray &bytes, const QString &type = QStringLiteral("image/png"))
        : m_type(type)
    {
        setData(type, bytes);
    }
    // `picture` as a PNG file's bytes.
    explicit ForeignPictureDrag(const QImage &picture) : ForeignPictureDrag(pngBytes(picture)) {}

    QStringList formats() const override { return {m_type, QStringLiteral("application/x-qt-image")}; }
    bool decodedOnMainThread() const { return m_decodedOnMainThread; }

    static QByteArray pngBytes(const QImage &picture)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        return bytes;
    }

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override
    {
        if (mimeType != QLatin1String("application/x-qt-image"))
            return QMimeData::retrieveData(mimeType, type);
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            m_decodedOnMainThread = true;
        return QImage::fromData(QMimeData::retrieveData(m_type, QMetaType::fromType<QByteArray>()).toByteArray());
    }

private:
    QString m_type;
    mutable std::atomic<bool> m_decodedOnMainThread = false;
};

} // namespace kavlo::test

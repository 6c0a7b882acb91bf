#pragma once
// One end of an in-process pipe standing in for a socket: what one end writes, the other reads,
// delivered by the event loop as a socket would, with bytesWritten once it is delivered. The sync
// exchange runs over it without a network, and the phone's side sees exactly the bytes written.

#include <QByteArray>
#include <QIODevice>
#include <QMetaObject>
#include <QPointer>

#include <cstring>

class PipeEnd : public QIODevice
{
public:
    QPointer<PipeEnd> peer;

    PipeEnd() { open(QIODevice::ReadWrite | QIODevice::Unbuffered); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_inbox.size() + QIODevice::bytesAvailable(); }

    // Makes `a` and `b` the two ends of one pipe.
    static void join(PipeEnd &a, PipeEnd &b)
    {
        a.peer = &b;
        b.peer = &a;
    }

    void deliver(const QByteArray &bytes)
    {
        m_inbox += bytes;
        Q_EMIT readyRead();
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 count = qMin<qint64>(maxSize, m_inbox.size());
        // QIODevice may ask for zero bytes into a null buffer, which memcpy must not be handed.
        if (count <= 0)
            return 0;
        std::memcpy(data, m_inbox.constData(), size_t(count));
        m_inbox.remove(0, count);
        return count;
    }
    qint64 writeData(const char *data, qint64 size) override
    {
        const QByteArray bytes(data, size);
        QMetaObject::invokeMethod(
            this,
            [this, bytes] {
                if (peer)
                    peer->deliver(bytes);
                Q_EMIT bytesWritten(bytes.size());
            },
            Qt::QueuedConnection);
        return size;
    }

private:
    QByteArray m_inbox;
};

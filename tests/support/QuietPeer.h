#pragma once
// "Nothing came back" for a socket whose peer, a server, runs on the test's own thread: once every
// byte sent has reached the server's sockets and every byte they wrote has gone out, an answer
// that has not arrived is not coming. Waits for that state, not for a time.

#include "TestWait.h"
#include <QAbstractSocket>
#include <QObject>
#include <QTest>

#include <sys/ioctl.h>

namespace kavlo::test {

// Bytes that arrived at the socket and that Qt has not taken in yet.
inline int bytesInKernel(const QAbstractSocket &socket)
{
    int bytes = 0;
    if (socket.socketDescriptor() < 0 || ::ioctl(int(socket.socketDescriptor()), FIONREAD, &bytes) != 0)
        return 0;
    return bytes;
}

// `ours` has sent everything, `server`'s sockets have taken in all that arrived and written out all
// they had; then `ours` has received nothing and is still connected.
[[nodiscard]] inline bool staysQuiet(QAbstractSocket &ours, const QObject &server)
{
    const bool settled = kavlo::test::waitUntil([&] {
        if (ours.bytesToWrite() > 0)
            return false;
        for (const QAbstractSocket *theirs : server.findChildren<QAbstractSocket *>())
            if (theirs->state() == QAbstractSocket::ConnectedState
                && (bytesInKernel(*theirs) > 0 || theirs->bytesToWrite() > 0))
                return false;
        return true;
    });
    return settled && ours.bytesAvailable() == 0 && bytesInKernel(ours) == 0
           && ours.state() == QAbstractSocket::ConnectedState;
}

} // namespace kavlo::test

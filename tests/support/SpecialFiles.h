#pragma once
// Paths that name no ordinary file, as a hand-edited data file, a drop or a file dialog may give
// them: a named pipe (whose opening waits for a writer), devices that never end, a socket, a
// folder, links that lead nowhere or in a circle, an empty file and a huge sparse one. Readers
// must come back from each at once, with no picture and no content.

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace kavlo::test {

struct SpecialFile
{
    const char *kind;
    QString path;
};

// Makes the paths in `folder` (which must exist), each named `<stem>-<kind>.<extension>` so a
// reader that goes by the name takes it for a picture. An empty list when one cannot be made.
inline QList<SpecialFile> makeSpecialFiles(const QString &folder, const QString &stem = QStringLiteral("photo"),
                                           const QString &extension = QStringLiteral("jpg"))
{
    const auto named = [&](const char *kind) {
        return QDir(folder).filePath(stem + QLatin1Char('-') + QLatin1String(kind) + QLatin1Char('.') + extension);
    };
    const auto link = [](const QString &target, const QString &path) {
        return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) == 0;
    };
    QList<SpecialFile> made;
    const QString pipe = named("pipe");
    if (::mkfifo(QFile::encodeName(pipe).constData(), 0600) != 0)
        return {};
    made.append({"named pipe", pipe});
    const QString pipeLink = named("pipelink");
    const QString zero = named("zero");
    const QString urandom = named("urandom");
    const QString dangling = named("dangling");
    const QString loop = named("loop");
    if (!link(pipe, pipeLink) || !link(QStringLiteral("/dev/zero"), zero)
        || !link(QStringLiteral("/dev/urandom"), urandom) || !link(folder + QStringLiteral("/nowhere"), dangling)
        || !link(loop, loop))
        return {};
    made.append({"link to a named pipe", pipeLink});
    made.append({"link to /dev/zero", zero});
    made.append({"link to /dev/urandom", urandom});
    made.append({"dangling link", dangling});
    made.append({"link to itself", loop});
    made.append({"/dev/zero", QStringLiteral("/dev/zero")});

    const QString socketPath = named("socket");
    const int socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(socketPath);
    if (socketFd < 0 || size_t(encoded.size()) >= sizeof(address.sun_path))
        return {};
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    const bool bound = ::bind(socketFd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
    ::close(socketFd); // the socket file stays
    if (!bound)
        return {};
    made.append({"socket", socketPath});

    const QString folderPath = named("folder");
    if (!QDir().mkpath(folderPath))
        return {};
    made.append({"folder", folderPath});

    QFile empty(named("empty"));
    if (!empty.open(QIODevice::WriteOnly))
        return {};
    empty.close();
    made.append({"empty file", empty.fileName()});

    // 50 GB of nothing, taking no room on the disk.
    QFile sparse(named("sparse"));
    if (!sparse.open(QIODevice::WriteOnly) || !sparse.resize(qint64(50) << 30))
        return {};
    sparse.close();
    made.append({"huge sparse file", sparse.fileName()});
    return made;
}

} // namespace kavlo::test

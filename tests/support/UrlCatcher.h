#pragma once
// Takes the addresses the program hands to the desktop instead of opening them:
// QDesktopServices::setUrlHandler(scheme, &catcher, "open"), or a CaughtAddresses for a scope.
// A test that includes this header lists it among its target's sources (tests/CMakeLists.txt),
// so that moc sees it.

#include <QByteArray>
#include <QDesktopServices>
#include <QFile>
#include <QList>
#include <QObject>
#include <QTemporaryDir>
#include <QUrl>

class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl &url) { opened << url; }
};

// While it lives, addresses of `scheme` go to `receiver`'s `method` and never to the desktop.
// The desktop's launchers are hidden from PATH as well: where xdg-open or xdg-email is installed
// the program hands addresses to it rather than to Qt's own opening, which would open them for
// real and pass the receiver by.
class CaughtAddresses
{
public:
    CaughtAddresses(const QString &scheme, QObject *receiver, const char *method)
        : m_scheme(scheme), m_path(qgetenv("PATH"))
    {
        qputenv("PATH", QFile::encodeName(m_emptyBin.path()));
        QDesktopServices::setUrlHandler(m_scheme, receiver, method);
    }
    ~CaughtAddresses()
    {
        QDesktopServices::unsetUrlHandler(m_scheme);
        qputenv("PATH", m_path);
    }
    CaughtAddresses(const CaughtAddresses &) = delete;
    CaughtAddresses &operator=(const CaughtAddresses &) = delete;

private:
    QString m_scheme;
    QByteArray m_path;
    QTemporaryDir m_emptyBin;
};

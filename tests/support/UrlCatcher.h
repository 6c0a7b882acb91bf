#pragma once
// Takes the addresses the program hands to the desktop instead of opening them:
// QDesktopServices::setUrlHandler(scheme, &catcher, "open"). A test that includes this header
// lists it among its target's sources (tests/CMakeLists.txt), so that moc sees it.

#include <QList>
#include <QObject>
#include <QUrl>

class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl &url) { opened << url; }
};

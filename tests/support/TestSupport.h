#pragma once
// Shared by every test executable: each process gets a private, empty HOME with its own
// XDG folders, so the data folder, settings and caches of a test never touch a real user's files.

#include "PrivateHome.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QMetaMethod>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace kavlo::test {

inline QTemporaryDir& privateHome()
{
    static QTemporaryDir home(QDir::tempPath() + QStringLiteral("/kavlo-test-home-XXXXXX"));
    return home;
}

// Call before the QCoreApplication is made.
inline void isolateHome()
{
    useHomeFolder(privateHome().path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
}

// A new record of type R with its ID and name set.
template<class R>
std::shared_ptr<R> named(const QString &id, const QString &name)
{
    auto record = std::make_shared<R>();
    record->ID = id;
    record->name = name;
    return record;
}

// One text of every record of a list (of records or of pointers to them), in list order: the
// names a list shows, say. `text` is a member or a function of the record.
template<class List, class Text>
QStringList textsOf(const List &records, Text text)
{
    QStringList texts;
    for (const auto &record : records) {
        if constexpr (requires { *record; })
            texts << std::invoke(text, *record);
        else
            texts << std::invoke(text, record);
    }
    return texts;
}

// A file's bytes; empty when it cannot be read.
inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The names of the files in `folder`, hidden ones included, in name order.
inline QStringList fileNamesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Where tests save the pictures they take: $KAVLO_SCREENSHOT_DIR when it is set (to look at them
// afterwards), else a folder in the private home that goes with it.
inline QString screenshotFolder()
{
    const QString folder =
        qEnvironmentVariable("KAVLO_SCREENSHOT_DIR", privateHome().path() + QStringLiteral("/screenshots"));
    QDir().mkpath(folder);
    return folder;
}

// A slow test program runs as several CTest entries side by side (kavlo_add_qt_test's SPLIT_OFF):
// the entries that were split off name their functions on the command line, and the program's own
// entry gets them in $KAVLO_TEST_EXCEPT (comma-separated) and runs every other test function.
// Returns the arguments for QTest::qExec; they are kept alive by `storage`.
inline std::vector<char *> testArguments(const QMetaObject &tests, int argc, char *argv[],
                                         std::vector<QByteArray> &storage)
{
    std::vector<char *> arguments(argv, argv + argc);
    const QStringList except = qEnvironmentVariable("KAVLO_TEST_EXCEPT").split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (except.isEmpty() || argc > 1) // functions named by hand win
        return arguments;
    static const QStringList fixtures = {QStringLiteral("initTestCase"), QStringLiteral("initTestCase_data"),
                                         QStringLiteral("cleanupTestCase"), QStringLiteral("init"),
                                         QStringLiteral("cleanup")};
    for (int i = tests.methodOffset(); i < tests.methodCount(); ++i) {
        const QMetaMethod method = tests.method(i);
        const QString name = QString::fromLatin1(method.name());
        if (method.methodType() != QMetaMethod::Slot || method.access() != QMetaMethod::Private
            || method.parameterCount() != 0 || fixtures.contains(name) || name.endsWith(QLatin1String("_data"))
            || except.contains(name))
            continue;
        storage.push_back(method.name());
    }
    for (QByteArray &name : storage)
        arguments.push_back(name.data());
    return arguments;
}

} // namespace kavlo::test

// The start of every test main: a private HOME, then the application.
#define KAVLO_TEST_APPLICATION(Application)                                          \
    kavlo::test::isolateHome();                                                      \
    Application app(argc, argv);                                                     \
    QCoreApplication::setOrganizationName(QStringLiteral("KavloTest"));              \
    QCoreApplication::setApplicationName(QStringLiteral("KavloTest"))

#define KAVLO_TEST_EXEC(TestObject)                                                  \
    TestObject tc;                                                                   \
    QTEST_SET_MAIN_SOURCE_PATH                                                       \
    std::vector<QByteArray> testNames;                                               \
    std::vector<char *> testArgs = kavlo::test::testArguments(*tc.metaObject(), argc, argv, testNames); \
    return QTest::qExec(&tc, int(testArgs.size()), testArgs.data())

// A Qt Test main for tests that use no widget and no window: no GUI is made at all.
#define KAVLO_TEST_GUILESS_MAIN(TestObject)                                          \
    int main(int argc, char *argv[])                                                 \
    {                                                                                \
        KAVLO_TEST_APPLICATION(QCoreApplication);                                    \
        KAVLO_TEST_EXEC(TestObject);                                                 \
    }

// A Qt Test main for tests that paint (fonts, pictures, PDF pages) but show no widget.
#define KAVLO_TEST_PAINTING_MAIN(TestObject)                                         \
    int main(int argc, char *argv[])                                                 \
    {                                                                                \
        KAVLO_TEST_APPLICATION(QGuiApplication);                                     \
        KAVLO_TEST_EXEC(TestObject);                                                 \
    }

#ifdef QT_WIDGETS_LIB
#include "TestWait.h"
#include "Views/KWTPopover.h"
#include "Views/ZRAnimation.h"
#include "Views/ZRProgressOverlay.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QThreadPool>

#include <algorithm>

namespace kavlo::test {

// No popover window is on screen.
inline bool noPopoverShown()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::none_of(windows.begin(), windows.end(), [](QWidget *window) {
        return window->isVisible() && qobject_cast<KWTPopoverWindow *>(window);
    });
}

// What `popover` shows, as a T; null without a popover or when it shows something else.
template<class T>
T *contentOf(const KWTPopover *popover)
{
    return popover ? qobject_cast<T *>(popover->contentViewController()) : nullptr;
}

// Waits until the background work started over `view`'s window has ended and handed back its
// results (no progress veil over the window, no worker busy): what has not happened by then is
// not going to.
[[nodiscard]] inline bool backgroundWorkDone(QWidget *view)
{
    const bool done = kavlo::test::waitUntil([view] {
        const ZRProgressOverlay *veil = ZRProgressOverlay::overlayFor(view);
        return (!veil || veil->isHidden()) && QThreadPool::globalInstance()->activeThreadCount() == 0;
    });
    QCoreApplication::sendPostedEvents();
    return done;
}

// `image` without its alpha channel when every pixel is opaque (a shot drawn on white is): a
// picture file then holds three bytes a pixel, not four to be un-premultiplied first.
inline QImage opaqueAsRgb(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return image;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        if (!std::all_of(row, row + argb.width(), [](QRgb pixel) { return qAlpha(pixel) == 255; }))
            return image;
    }
    return argb.convertToFormat(QImage::Format_RGB32);
}

// Writes `shot` to the screenshot folder as `name`; false when the file could not be written.
// Quality 85 is zlib's fastest level for PNG: shots are taken on every run, looked at seldom.
inline bool writeShot(const QImage &shot, const QString &name)
{
    const QString path = QDir(screenshotFolder()).filePath(name);
    if (!opaqueAsRgb(shot).save(path, nullptr, 85))
        return false;
    qInfo("saved %s", qPrintable(path));
    return true;
}

// `widget` as drawn by itself, on white, once the events waiting have been handled.
inline QImage renderedShot(QWidget *widget)
{
    QCoreApplication::processEvents();
    QImage shot(widget->size(), QImage::Format_ARGB32_Premultiplied);
    shot.fill(Qt::white);
    QPainter painter(&shot);
    widget->render(&painter);
    return shot;
}

// Saves a picture of `widget` as drawn by itself to the screenshot folder as `name`; false when
// the file could not be written.
inline bool saveShot(QWidget *widget, const QString &name)
{
    return writeShot(renderedShot(widget), name);
}

// Saves a picture of `window` with `popover` (may be null) over it when it is shown. On a real
// display the screen itself is grabbed, as the popover is a window of its own, maybe beyond the
// other one. False when the file could not be written.
inline bool saveShot(QWidget *window, KWTPopover *popover, const QString &name)
{
    QCoreApplication::processEvents();
    const bool popoverShown = popover && popover->popoverWindow() && popover->isShown();
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        QRect area = window->frameGeometry();
        if (popoverShown)
            area |= popover->popoverWindow()->frameGeometry();
        const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(),
                                                                           area.height());
        if (!screen.isNull() && writeShot(screen.toImage(), name))
            return true;
    }
    QImage shot = renderedShot(window);
    if (popoverShown) {
        QPainter painter(&shot);
        painter.drawImage(popover->popoverWindow()->pos() - window->pos(), popover->popoverWindow()->grab().toImage());
    }
    return writeShot(shot, name);
}

// Popover and overlay fades running over time, for the tests of the fades themselves; every
// other test has them end at once.
class RealAnimations
{
public:
    RealAnimations() { ZRAnimation::setInstant(false); }
    ~RealAnimations() { ZRAnimation::setInstant(true); }
    RealAnimations(const RealAnimations &) = delete;
    RealAnimations &operator=(const RealAnimations &) = delete;
};

} // namespace kavlo::test

// A Qt Test main for tests that need widgets; fades and slides end the moment they start.
#define KAVLO_TEST_MAIN(TestObject)                                                  \
    int main(int argc, char *argv[])                                                 \
    {                                                                                \
        KAVLO_TEST_APPLICATION(QApplication);                                        \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                     \
        ZRAnimation::setInstant(true);                                               \
        KAVLO_TEST_EXEC(TestObject);                                                 \
    }
#endif

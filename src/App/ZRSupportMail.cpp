/*
 * Reads a few facts about the machine and turns them into the subject, the body and the address of
 * a prepared e-mail. ZRDiagnostics::current() fills the struct through the small helpers above it;
 * issueReportBody() only formats that struct, and mailtoUrl() encodes whatever texts it is given.
 * The functions keep no state between calls. A kernel version, memory size or screen class that
 * can't be determined becomes 0 or "Unknown", so the report can still be written.
 */
#include "App/ZRSupportMail.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QSysInfo>

#include <cmath>
#include <unistd.h>

namespace {

QString readFirstLine(const QString &path)
{
    QFile file(path);
    // A file that is missing or not readable gives a null text, which machineModel() treats like
    // an empty name.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readLine()).trimmed();
}

// The vendor and product name the firmware reports; the processor type when there are none
// (virtual machines and most ARM boards).
QString machineModel()
{
    const QString vendor = readFirstLine(QStringLiteral("/sys/class/dmi/id/sys_vendor"));
    const QString product = readFirstLine(QStringLiteral("/sys/class/dmi/id/product_name"));
    // Trimming after the join drops the space left by a missing name: no vendor and product "X1"
    // give "X1", and two missing names give an empty text, which selects the architecture below.
    const QString model = QStringList{vendor, product}.join(QLatin1Char(' ')).trimmed();
    const QString architecture = QSysInfo::currentCpuArchitecture();
    return model.isEmpty() ? architecture : QStringLiteral("%1 (%2)").arg(model, architecture);
}

double installedMemoryGB()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf() returns -1 when it can't tell; 0 then stands for unknown.
    if (pages <= 0 || pageSize <= 0)
        return 0.0;
    // Both factors become double first, as the product in bytes can exceed a 32-bit long. 4194304
    // pages of 4096 bytes give 16.0.
    return double(pages) * double(pageSize) / (1024.0 * 1024.0 * 1024.0);
}

QString sizeText(const QSize &size)
{
    return QStringLiteral("{%1, %2}").arg(size.width()).arg(size.height());
}

} // namespace

void ZRDiagnostics::parseKernelVersion(const QString &version, int *major, int *minor, int *patch)
{
    *major = *minor = *patch = 0;
    // Only the start has to match, so a suffix such as "-18-amd64" is ignored. For "6.1-rc2" the
    // third group captures nothing, and toInt() makes that 0.
    static const QRegularExpression pattern(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"));
    const QRegularExpressionMatch match = pattern.match(version.trimmed());
    if (!match.hasMatch())
        return;
    *major = match.captured(1).toInt();
    *minor = match.captured(2).toInt();
    *patch = match.captured(3).toInt();
}

QString ZRDiagnostics::sizeClassForDiagonal(double diagonalMillimetres)
{
    // Written as a negation so that NaN, which fails every comparison, is caught along with 0 and
    // negative values.
    if (!(diagonalMillimetres > 0.0))
        return QStringLiteral("Unknown");
    // 25.4 mm make an inch. A panel of 344 x 194 mm has a diagonal of about 394.9 mm, or 15.5
    // inches, and is named "16-inch".
    const int inches = int(std::lround(diagonalMillimetres / 25.4));
    return QStringLiteral("%1-inch").arg(inches);
}

QString ZRDiagnostics::resolutionClassForPixelRatio(double ratio)
{
    // The larger limit is tested first: 2.0 also exceeds 1.0 and would otherwise be named
    // "Scaled".
    if (ratio >= 2.0)
        return QStringLiteral("HiDPI");
    if (ratio > 1.0)
        return QStringLiteral("Scaled");
    return QStringLiteral("Standard");
}

ZRDiagnostics ZRDiagnostics::current(const QScreen *screen)
{
    ZRDiagnostics facts;
    parseKernelVersion(QSysInfo::kernelVersion(), &facts.osMajor, &facts.osMinor, &facts.osPatch);
    facts.modelIdentifier = machineModel();
    facts.physicalMemoryGB = installedMemoryGB();
    // The primary screen is asked for only when a GUI application object exists; under a plain
    // QCoreApplication the screen stays null and the last branch applies.
    if (!screen && qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QSizeF millimetres = screen->physicalSize();
        facts.screenSizeClass = sizeClassForDiagonal(std::hypot(millimetres.width(), millimetres.height()));
        // size() is in device-independent pixels: 1280 x 800 at a ratio of 1.5 becomes 1920 x
        // 1200.
        facts.screenPixels = screen->size() * screen->devicePixelRatio();
        facts.screenResolutionClass = resolutionClassForPixelRatio(screen->devicePixelRatio());
    } else {
        facts.screenSizeClass = sizeClassForDiagonal(0.0);
        facts.screenResolutionClass = QStringLiteral("Unknown");
    }
    return facts;
}

namespace ZRSupportMail {

QString shortVersionString()
{
    return QCoreApplication::applicationVersion();
}

QString issueReportSubject(const QString &version)
{
    // mailtoUrl() leaves the subject field out when it gets this null text.
    if (version.isEmpty())
        return QString();
    return QStringLiteral("Issue Report: Kavlo %1").arg(version);
}

QString featureRequestSubject(const QString &version)
{
    if (version.isEmpty())
        return QString();
    return QStringLiteral("Kavlo %1 for Linux - feature request").arg(version);
}

QString issueReportBody(const ZRDiagnostics &d)
{
    QString body;
    body += QStringLiteral("What I did:\n\n\n\n\n");
    body += QStringLiteral("What happened:\n\n\n\n\n");
    body += QStringLiteral("What I expected:\n\n\n\n\n");
    body += QStringLiteral("Diagnostics:\n-----------------------------------------------\n");
    body += QStringLiteral("Linux %1.%2.%3\n").arg(d.osMajor).arg(d.osMinor).arg(d.osPatch);
    body += QStringLiteral("SystemInfo: %1\n").arg(d.modelIdentifier);
    body += QStringLiteral("RAM: %1 GB\n").arg(d.physicalMemoryGB, 0, 'f', 1);
    // The three texts go into one arg() call, which fills all places in a single pass, so a "%1"
    // inside a value is not replaced.
    body += QStringLiteral("Screen: %1 %2 %3\n").arg(d.screenSizeClass, sizeText(d.screenPixels), d.screenResolutionClass);
    return body;
}

QUrl mailtoUrl(const QStringList &recipients, const QString &subject, const QString &body)
{
    QStringList fields;
    if (!subject.isEmpty())
        fields << QStringLiteral("subject=") + QString::fromLatin1(QUrl::toPercentEncoding(subject));
    if (!body.isEmpty()) {
        // Mail addresses carry line breaks as CR LF.
        QString crlf = body;
        // Existing CR LF pairs are reduced to LF first; otherwise the second replacement would
        // turn them into CR CR LF.
        crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        fields << QStringLiteral("body=") + QString::fromLatin1(QUrl::toPercentEncoding(crlf));
    }
    QStringList encodedRecipients;
    // "@" and "+" stay readable, while a comma inside a recipient is encoded and can't be taken
    // for the separator added by the join.
    for (const QString &recipient : recipients)
        encodedRecipients << QString::fromLatin1(QUrl::toPercentEncoding(recipient, "@+"));
    QString text = QStringLiteral("mailto:") + encodedRecipients.join(QLatin1Char(','));
    if (!fields.isEmpty())
        text += QLatin1Char('?') + fields.join(QLatin1Char('&'));
    // All variable parts are already percent-encoded, so the text is parsed strictly, without Qt's
    // repair of malformed input.
    return QUrl(text, QUrl::StrictMode);
}

} // namespace ZRSupportMail

#pragma once
// The issue report and the feature request: prepared e-mails to the support address, handed to
// the desktop's mail program as mailto: addresses. The report's body carries a few facts about
// the machine so a fault can be placed without a round of questions.

#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

class QScreen;

// What the issue report tells about the machine. Unknown facts stay zero or empty.
struct ZRDiagnostics
{
    int osMajor = 0;
    int osMinor = 0;
    int osPatch = 0;
    QString modelIdentifier;
    double physicalMemoryGB = 0.0;
    QString screenSizeClass;
    QSize screenPixels;
    QString screenResolutionClass;

    // The facts of this machine and of `screen` (the primary screen when null).
    static ZRDiagnostics current(const QScreen *screen = nullptr);

    // The first three numbers of a kernel version such as "6.1.0-18-amd64"; missing ones are 0.
    static void parseKernelVersion(const QString &version, int *major, int *minor, int *patch);
    // A name for a screen of that diagonal (millimetres; 0 or less: not known).
    static QString sizeClassForDiagonal(double diagonalMillimetres);
    // A name for a screen of that device pixel ratio.
    static QString resolutionClassForPixelRatio(double ratio);
};

namespace ZRSupportMail {

// "Issue Report: Kavlo <version>", or a null text without a version.
QString issueReportSubject(const QString &version);
// "Kavlo <version> for Linux - feature request", or a null text without a version.
QString featureRequestSubject(const QString &version);

// The three prompts for the user, then the diagnostics, each line ending in a line break.
QString issueReportBody(const ZRDiagnostics &diagnostics);

// mailto: with every recipient, and the subject and body when given; each part is encoded on its
// own, so an "&" or "=" in the text cannot end it early.
QUrl mailtoUrl(const QStringList &recipients, const QString &subject, const QString &body);

// The program's short version string (empty when it has none).
QString shortVersionString();

} // namespace ZRSupportMail

#pragma once
// Named notifications between screens. A notification is delivered to every observer of its
// name on the thread that posts it, like the default notification centre of the original design.

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

class ZRNotificationCenter : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<void(const QVariant &object)>;

    static ZRNotificationCenter &defaultCenter();

    // Observes `name` for as long as `context` lives (or until removeObserver).
    void addObserver(const QString &name, const QObject *context, Handler handler);
    // Stops `context` observing `name`, or every name when `name` is empty.
    void removeObserver(const QObject *context, const QString &name = QString());

    void post(const QString &name, const QVariant &object = QVariant());

    // Convenience for a call without an instance at hand.
    static void postNotification(const QString &name, const QVariant &object = QVariant())
    {
        defaultCenter().post(name, object);
    }

Q_SIGNALS:
    // Emitted after the observers have run; lets tests watch with QSignalSpy.
    void posted(const QString &name, const QVariant &object);

private:
    struct Observer
    {
        QPointer<const QObject> context;
        Handler handler;
        quint64 serial;
    };

    QMutex m_mutex;
    QHash<QString, QList<Observer>> m_observers;
    quint64 m_nextSerial = 0;
};

// Names that several parts of the program post or observe.
namespace ZRNotification {
inline const QString dataReFetched = QStringLiteral("dataReFetched");
inline const QString AssetCategorySave = QStringLiteral("AssetCategorySave");
inline const QString NewInventoryRecordSave = QStringLiteral("NewInventoryRecordSave");
inline const QString JumpToItem = QStringLiteral("JumpToItem");
inline const QString EventsSave = QStringLiteral("EventsSave");
inline const QString DashboardEventChange = QStringLiteral("DashboardEventChange");
inline const QString AddNewRecord = QStringLiteral("AddNewRecord");
inline const QString GenericSelectSelected = QStringLiteral("GenericSelectSelected");
inline const QString GenericSelectClosed = QStringLiteral("GenericSelectClosed");
inline const QString BULKImporterImport = QStringLiteral("BULKImporterImport");
inline const QString BULKImporterClose = QStringLiteral("BULKImporterClose");
inline const QString ExchangeRateParserDone = QStringLiteral("ExchangeRateParserDone");
inline const QString ExchangeRateFetchAgain = QStringLiteral("ExchangeRateFetchAgain");
inline const QString CategoryValueEditFinished = QStringLiteral("CategoryValueEditFinished");
inline const QString TableTextFieldEditFinished = QStringLiteral("TableTextFieldEditFinished");
} // namespace ZRNotification

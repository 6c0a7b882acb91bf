#include "Views/ZRSaveFeedback.h"

#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRText.h"
#include "Model/ZRWriteFailures.h"
#include "Views/KWTMessagePopovers.h"
#include "Views/KWTPopover.h"
#include "Views/KWTPopoverContent.h"
#include "Views/ZRProgressOverlay.h"

#include <QLabel>

namespace zrsave {

void saveBehindOverlay(QWidget *host, ZRData &store, std::function<void(const std::optional<QString> &)> done)
{
    // The main thread never waits for the worker: saveData itself waits for the main thread to
    // turn the data set into bytes.
    ZRData *storePtr = &store;
    ZRProgressOverlay::run(
        host, QStringLiteral("Saving ..."),
        [storePtr]() { return zrwrite::saveData(*storePtr); },
        [storePtr, done = std::move(done)](const std::optional<QString> &failure) {
            if (!failure) {
                if (done)
                    done(failure);
                return;
            }
            qWarning("The data file could not be saved: %s", qPrintable(*failure));
            // A delete the data file does not hold is taken back, so that no later save makes it
            // permanent behind the user's back; the screens show the records again.
            if (!storePtr->takeBackUnsavedDeletes()) {
                if (done)
                    done(failure);
                return;
            }
            ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
            if (!done)
                return;
            done(zrwrite::causeFirst(*failure, zrText("Nothing was deleted.")));
        });
}

void saveThen(QWidget *host, ZRData &store, std::function<void(const QString &failure)> tell,
              std::function<void()> then)
{
    QPointer<QWidget> hostGuard(host);
    saveBehindOverlay(host, store, [hostGuard, tell = std::move(tell), then = std::move(then)](const std::optional<QString> &failure) {
        if (!hostGuard)
            return;
        if (failure) {
            tell(*failure);
            return;
        }
        if (then)
            then();
    });
}

void showMessage(QPointer<KWTPopover> &slot, QWidget *anchor, QWidget *fallback, const QString &text)
{
    const QString shown = kwtcontent::breakableText(text);
    if (slot && slot->isShown() && !slot->isClosing()) {
        const auto *alert = qobject_cast<SimpleAlertViewController *>(slot->contentViewController());
        if (alert && alert->alertCtl->text() == shown)
            return;
    }
    // A new text in the old popover kept the old one's size, cut to its lines, and one fading out
    // (the click that brought the new message closes the old) took the new text away with it.
    KWTPopover::release(slot);
    auto *alert = new SimpleAlertViewController;
    alert->alertCtl->setText(shown);
    slot = new KWTPopover(alert, fallback);
    slot->setBehavior(KWTPopoverBehaviorTransient);
    slot->setFillColor(Qt::white);
    QWidget *target = anchor && anchor->isVisible() ? anchor : fallback;
    slot->showRelativeToRect(QRectF(target->rect()), target, KWTPopoverEdgeAbove);
}

} // namespace zrsave

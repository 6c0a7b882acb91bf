// The confirm-delete family and the message popovers, shown in their popovers as the screens do.

#include "AnchorHost.h"
#include "Model/ZRNotificationCenter.h"
#include "PostRecorder.h"
#include "ShownText.h"
#include "TestSupport.h"
#include "TextFit.h"
#include "UrlCatcher.h"
#include "Views/KWTConfirmPopoverVC.h"
#include "Views/KWTMessagePopovers.h"
#include "Views/KWTPopover.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// A window with the delete button the popovers point at, and a button elsewhere.
struct Host : kavlo::test::AnchorHost
{
    // The anchor sits near the top of the 480 high window and the second button near its bottom,
    // so a popover opened below the anchor has room, and the tests have another widget to click,
    // send keys to or use as a second anchor.
    Host() : AnchorHost({50, 50, 640, 480}, {"Delete", {200, 40, 90, 30}}, {"Elsewhere", {20, 420, 90, 30}}) {}
};

using Factory = std::function<KWTConfirmPopoverVC *()>;

// One row per member: how the opener makes and prepares it, and what its OK posts.
struct Member
{
    // Serves as the Qt Test row label and as the key by which deleteQuestionsSayWhatGoesAlong_data
    // finds a member, so each label has to be unique.
    const char *row;
    // Every call returns a newly allocated controller, already given whatever its kind needs
    // before showing. The caller has to pass it on: the tests hand it to a KWTPopover or a
    // unique_ptr.
    Factory make;
    // Object name used with findChild to reach the name label. It differs between kinds
    // ("itemName", "itemNameCtl", "itemsNameCtl"), and is null for a question that names no
    // record, which the tests take as a branch of its own.
    const char *nameField;
    // Written out as text instead of taken from ZRNotification, so the test also notices when the
    // value behind a constant changes.
    QString posts;
};

// Builds a fresh list on each call. The data functions pass a position in this list and the test
// functions look it up in a second list, which works because the order is fixed.
QList<Member> members()
{
    return {
        {"packing list", [] { return new PackingAskDeleteControl; }, "itemNameCtl", "PListDelete"},
        {"item", [] { return new KWTAskDeleteCategoryViewController; }, "itemNameCtl", "CategoryDelete"},
        {"journal entry", [] { return new KWTAskDeleteJournalViewController; }, "itemNameCtl", "JournalDelete"},
        {"event", [] { return new KWTAskDeleteEventViewController; }, "itemName", "EventsDelete"},
        {"loan", [] { return new KWTAskDeleteLoanVC; }, "itemNameCtl", "LoanDeleteRequest"},
        {"location", [] { return new LocAskDeleteControl; }, "itemNameCtl", "LocDelete"},
        {"tag", [] { return new TagAskDeleteControl; }, "itemNameCtl", "TagDelete"},
        {"value record", [] { return new AskDeleteContentViewController; }, "itemsNameCtl", "zrRecordDelete"},
        {"image editor close", [] { return new ImageEditAskClose; }, nullptr, "ImageCLoseConfirm"},
        {"collection",
         [] {
             // This controller is shared by several kinds of record, so the opener supplies title
             // and notification. Both are set before the controller is shown, since its texts are
             // taken over at the first loading only.
             auto *vc = new KWTAskDeleteItemVC;
             vc->formTitle = QStringLiteral("Confirm deleting selected collection");
             vc->notificationName = ZRNotification::CollectionsDelete;
             return vc;
         },
         "itemNameCtl", "CollectionsDelete"},
        {"document's file",
         [] {
             // Here the notification name and the name to show arrive together through one call,
             // which also resets the confirmed flag; without a notification name OK would post
             // nothing.
             auto *vc = new KWTAskDeleteFileViewController;
             vc->setPropertiesWithNotificationName(ZRNotification::DeleteDocAssociatedFile,
                                                   QStringLiteral("receipt.pdf"), {});
             return vc;
         },
         "itemNameCtl", "DeleteDocAssociatedFile"},
        {"album document",
         [] {
             auto *vc = new KWTAskDeleteDocumentViewController;
             vc->setPropertiesWithNotificationName(ZRNotification::DocDeleteFromAlbum,
                                                   QStringLiteral("Front view"), {});
             return vc;
         },
         "itemNameCtl", "DocDeleteFromAlbum"},
    };
}

// A screen with a delete command: keeps the record to delete while its confirmation is open,
// deletes it when the kind's notification comes, forgets it when the confirmation closes.
struct Screen
{
    // The object the TagDelete observer is registered with, needed because Screen itself is not a
    // QObject.
    QObject context;
    // One popover and one question serve every request of this screen, so askToDelete has to write
    // the name anew each time.
    KWTPopover popover{new TagAskDeleteControl};
    // Empty means that no deletion is waiting; the observer relies on this to tell its own OK from
    // another screen's.
    QString pending;
    QStringList deleted;

    Screen()
    {
        // Without animation a close takes effect at once, so the tests can check isShown() right
        // after a click or key press.
        popover.setAnimates(false);
        popover.setBehavior(KWTPopoverBehaviorTransient);
        // Runs for every way of closing, be it Cancel, Escape or the observer's own close(), so no
        // route can leave a stale record behind to be deleted by a later notification.
        popover.willCloseBlock = [this](KWTPopover *) { pending.clear(); };
        // The notification carries no object saying which record or screen is meant, and every
        // screen observing the name receives it. Which record to delete is therefore known only
        // from this screen's own pending value.
        ZRNotificationCenter::defaultCenter().addObserver(ZRNotification::TagDelete, &context,
                                                          [this](const QVariant &) {
                                                              // Reached when another screen's OK posted the
                                                              // notification: nothing is waiting here, so nothing
                                                              // may be deleted or closed.
                                                              if (pending.isEmpty())
                                                                  return;
                                                              // Has to come before close(), because willCloseBlock
                                                              // empties pending; closing first would record an
                                                              // empty string instead of, say, "Blue".
                                                              deleted << pending;
                                                              pending.clear();
                                                              popover.close();
                                                          });
    }
    // The cast holds because the popover was created with a TagAskDeleteControl and nothing here
    // replaces it.
    TagAskDeleteControl *question() const { return static_cast<TagAskDeleteControl *>(popover.contentViewController()); }
    void askToDelete(const QString &tag, QWidget *anchor)
    {
        // Set before showing, so that the record is already in place when OK can first be clicked.
        pending = tag;
        question()->itemNameCtl->setText(tag);
        popover.showRelativeToRect(QRectF(), anchor, KWTPopoverEdgeBelow);
    }
};

} // namespace

// Each test builds its own window and popover, drives the controls with simulated clicks or keys,
// and judges by what was posted, what is still shown and what the labels say. Qt Test pairs a slot
// ending in _data with the slot of the same name and runs the latter once per row.
class TestKWTConfirmPopovers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void okPostsKindNameAndStaysOpen_data();
    void okPostsKindNameAndStaysOpen();
    void cancelClosesThroughPopover();
    void pendingDeletionForgottenWhenClosedWithoutOk();
    void recordTextsCopiedWhenFirstLoaded();
    void deleteQuestionsSayWhatGoesAlong_data();
    void deleteQuestionsSayWhatGoesAlong();
    void fileAndDocumentConfirmation();
    void longNameGrowsPopover();
    void aLongWordInANameWrapsInsteadOfBeingCut();
    void aNameOfThousandsOfCharactersLeavesTheButtonsInSight();
    void namesAndMessagesShowAsWritten();
    void messagePopovers();
    void manualOffer();
};

void TestKWTConfirmPopovers::okPostsKindNameAndStaysOpen_data()
{
    // An index is passed instead of the Member itself, which would have to be a registered meta
    // type to be a column.
    QTest::addColumn<int>("member");
    const QList<Member> all = members();
    for (int i = 0; i < all.size(); ++i)
        QTest::newRow(all[i].row) << i;
}

void TestKWTConfirmPopovers::okPostsKindNameAndStaysOpen()
{
    QFETCH(int, member);
    const Member m = members().at(member);
    Host host;
    // The raw pointer stays in use after the popover takes the controller, so the popover has to
    // outlive every use of vc below.
    KWTConfirmPopoverVC *vc = m.make();
    KWTPopover popover(vc);
    popover.setAnimates(false);
    if (m.nameField) {
        auto *name = vc->findChild<QLabel *>(QLatin1String(m.nameField));
        QVERIFY(name);
        // The label found by its object name must be the very one the base class exposes, since
        // code that handles all kinds alike reaches it through itemNameCtl.
        QCOMPARE(name, vc->itemNameCtl);
        name->setText(QStringLiteral("Winter tyres"));
    } else {
        QVERIFY(!vc->itemNameCtl);
    }
    popover.showRelativeToRect(QRectF(), host.anchor, KWTPopoverEdgeBelow);

    // Created after the popover is shown, so only what the click causes is recorded.
    kavlo::test::PostRecorder posts;
    QTest::mouseClick(vc->okButton, Qt::LeftButton);
    // Comparing the whole list also rules out a second post from the same click.
    QCOMPARE(posts.names(), QStringList{m.posts});
    QVERIFY(!posts.object(0).isValid()); // no object
    QVERIFY(popover.isShown());                 // closing is the observer's business
}

void TestKWTConfirmPopovers::cancelClosesThroughPopover()
{
    Host host;
    auto *vc = new KWTAskDeleteLoanVC;
    KWTPopover popover(vc);
    popover.setAnimates(false);
    // Both callbacks write to one list, which proves their order as well as that each ran exactly
    // once.
    QStringList blocks;
    popover.willCloseBlock = [&blocks](KWTPopover *) { blocks << QStringLiteral("willClose"); };
    popover.didCloseBlock = [&blocks](KWTPopover *) { blocks << QStringLiteral("didClose"); };
    popover.showRelativeToRect(QRectF(), host.anchor, KWTPopoverEdgeBelow);

    kavlo::test::PostRecorder posts;
    QTest::mouseClick(vc->cancelButton, Qt::LeftButton);
    QVERIFY(!popover.isShown());
    // Cancel is told to nobody by notification; an opener learns of it only through the close
    // callbacks.
    QVERIFY(posts.names().isEmpty());
    QCOMPARE(blocks, QStringList({"willClose", "didClose"}));
}

void TestKWTConfirmPopovers::pendingDeletionForgottenWhenClosedWithoutOk()
{
    Host host;
    // Two screens observing the same notification at once: each OK below reaches both, and only
    // the one with a pending tag may act.
    Screen tags;
    Screen filter; // another screen that deletes tags too

    // Asked, then cancelled: the tag is no longer pending.
    tags.askToDelete(QStringLiteral("Red"), host.anchor);
    // Cancel closes the popover, willCloseBlock runs and "Red" is dropped before anything could be
    // posted.
    QTest::mouseClick(tags.question()->cancelButton, Qt::LeftButton);
    QVERIFY(tags.pending.isEmpty());

    // An OK elsewhere deletes only that screen's own tag.
    filter.askToDelete(QStringLiteral("Blue"), host.other);
    QTest::mouseClick(filter.question()->okButton, Qt::LeftButton);
    QCOMPARE(filter.deleted, QStringList{"Blue"});
    QVERIFY(tags.deleted.isEmpty());
    // OK alone leaves a popover open, so this shows that the screen's observer ran and closed it.
    QVERIFY(!filter.popover.isShown());

    // Asked again, then dismissed with Escape: forgotten as well.
    tags.askToDelete(QStringLiteral("Red"), host.anchor);
    // The key goes to a button in the host window and not to the popover, so the transient popover
    // has to react to Escape from there too.
    QTest::keyClick(host.other, Qt::Key_Escape);
    QVERIFY(!tags.popover.isShown());
    // If Escape had left "Red" pending, this second OK would delete it in the first screen.
    // Instead that screen's list stays empty and only "Green" is added here.
    filter.askToDelete(QStringLiteral("Green"), host.other);
    QTest::mouseClick(filter.question()->okButton, Qt::LeftButton);
    QVERIFY(tags.deleted.isEmpty());
    QCOMPARE(filter.deleted, QStringList({"Blue", "Green"}));
}

void TestKWTConfirmPopovers::recordTextsCopiedWhenFirstLoaded()
{
    Host host;
    auto *vc = new KWTAskDeleteItemVC;
    // Title and description are set before the first showing, the moment at which they are copied
    // into the labels.
    vc->formTitle = QStringLiteral("Confirm deleting selected collection");
    vc->formDescription = QStringLiteral("Please confirm that you want to delete the selected collection. "
                                         "Deleting this record will remove it from all assigned items!");
    vc->notificationName = ZRNotification::CollectionsDelete;
    KWTPopover popover(vc);
    popover.setAnimates(false);
    popover.showRelativeToRect(QRectF(), host.anchor, KWTPopoverEdgeBelow);
    QCOMPARE(vc->formTitleCtl->text(), QStringLiteral("Confirm deleting selected collection"));
    QVERIFY(vc->formDescCtl->text().startsWith(QStringLiteral("Please confirm")));
    popover.close();

    // Changed after the labels were filled: the second showing reuses the loaded view, so neither
    // the new title nor the emptied description gets through.
    vc->formTitle = QStringLiteral("Something else");
    vc->formDescription = QString();
    popover.showRelativeToRect(QRectF(), host.anchor, KWTPopoverEdgeBelow);
    QCOMPARE(vc->formTitleCtl->text(), QStringLiteral("Confirm deleting selected collection"));
    QVERIFY(!vc->formDescCtl->text().isEmpty());
}

// A delete that takes other records or files along, or changes other records, says so before OK.
void TestKWTConfirmPopovers::deleteQuestionsSayWhatGoesAlong_data()
{
    QTest::addColumn<int>("member");
    QTest::addColumn<QStringList>("says");
    const QList<Member> all = members();
    // Looks the member up by its label and hands on its position. The label has to match
    // Member::row exactly, because a row is added only on a match.
    auto row = [&all](const char *name, const QStringList &says) {
        for (int i = 0; i < all.size(); ++i)
            if (qstrcmp(all[i].row, name) == 0)
                QTest::newRow(name) << i << says;
    };
    // Fragments, not whole sentences: each has to occur somewhere in the description with the same
    // upper and lower case, which leaves the wording around them free.
    row("item", {"documents", "files", "journal entries", "loans", "events", "values", "deleted with it"});
    row("location", {"items", "kept", "no longer have a location"});
    row("tag", {"taken off every item"});
    row("packing list", {"items", "kept"});
}

void TestKWTConfirmPopovers::deleteQuestionsSayWhatGoesAlong()
{
    QFETCH(int, member);
    QFETCH(QStringList, says);
    Host host;
    KWTConfirmPopoverVC *vc = members().at(member).make();
    KWTPopover popover(vc);
    popover.setAnimates(false);
    popover.showRelativeToRect(QRectF(), host.anchor, KWTPopoverEdgeBelow);
    // The text must be visible as well as set, since a hidden description would warn nobody.
    QVERIFY(vc->formDescCtl->isVisible());
    const QString question = vc->formDescCtl->text();
    // as_const keeps the loop from detaching the implicitly shared list; the failure message gives
    // the full question and the missing words.
    for (const QString &words : std::as_const(says))
        QVERIFY2(question.contains(words), qPrintable(question + QStringLiteral(" -- lacks: ") + words));
}

void TestKWTConfirmPopovers::fileAndDocumentConfirmation()
{
    // One recorder runs through the whole test, so the later checks compare the running total of
    // posts.
    kavlo::test::PostRecorder posts;
    KWTAskDeleteFileViewController file;
    // Leaves an earlier name in the label, to show that a null name clears it instead of keeping
    // the previous file's name on display.
    file.itemNameCtl->setText(QStringLiteral("old name"));
    file.setPropertiesWithNotificationName(ZRNotification::DeleteDocAssociatedFile, QString(), {});
    QCOMPARE(file.itemNameCtl->text(), QString(""));
    QVERIFY(!file.confirmed);
    // Called directly, as these controllers are never put into a popover here.
    file.okButtonClick();
    QVERIFY(file.confirmed);
    QCOMPARE(posts.names(), QStringList{"DeleteDocAssociatedFile"});

    // No name to post: OK does nothing at all.
    file.setPropertiesWithNotificationName(QString(), QStringLiteral("scan.png"), {});
    // The previous OK had set the flag, so this shows that setting the properties resets it even
    // when the notification name is empty.
    QVERIFY(!file.confirmed);
    file.okButtonClick();
    QVERIFY(!file.confirmed);
    // Still the one post from the first OK.
    QCOMPARE(posts.count(), 1);

    KWTAskDeleteDocumentViewController document;
    QVERIFY(!document.confirmed);
    document.setPropertiesWithNotificationName(ZRNotification::DocDelete, QStringLiteral("Invoice"), {});
    document.okButtonClick();
    QVERIFY(document.confirmed);
    document.setPropertiesWithNotificationName(ZRNotification::DocDelete, QStringLiteral("Invoice"), {});
    QVERIFY(!document.confirmed); // each showing starts unconfirmed
    QCOMPARE(posts.names(), QStringList({"DeleteDocAssociatedFile", "DocDelete"}));

    // A file name with no blanks longer than the column wraps inside it instead of running out.
    const QString longName = QStringLiteral("IMG_20240101_123456_holiday_at_the_lake_house.jpg");
    file.setPropertiesWithNotificationName(ZRNotification::DeleteDocAssociatedFile, longName, {});
    QLabel *label = file.itemNameCtl;
    // The label's text holds zero-width spaces (U+200B) as places to break the line; with them
    // removed it has to equal the file name character for character.
    QCOMPARE(QString(label->text()).remove(QChar(0x200B)), longName);
    // Measures the widest line after wrapping at the label's inner width: a piece that could not
    // be broken would come out wider than the column.
    QVERIFY(kavlo::test::widestWrappedLine(label->text(), label->font(), label->contentsRect().width())
            <= label->contentsRect().width());
}

void TestKWTConfirmPopovers::longNameGrowsPopover()
{
    Host host;
    auto *vc = new PackingAskDeleteControl;
    KWTPopover popover(vc);
    popover.setAnimates(false);
    vc->itemNameCtl->setText(QStringLiteral("Camping"));
    popover.showRelativeToRect(QRectF(), host.anchor, KWTPopoverEdgeBelow);
    // Taken while the popover is open with a one-word name, as the measure for the long name
    // below.
    const int shortHeight = popover.popoverWindow()->height();
    // Closed before the name changes, so that the second showing has to work out its size again.
    popover.close();

    vc->itemNameCtl->setText(QStringLiteral("Camping trip to the lakes with the whole family, the dog, the canoe "
                                            "and everything else we could possibly fit into the car"));
    popover.showRelativeToRect(QRectF(), host.anchor, KWTPopoverEdgeBelow);
    QVERIFY(popover.popoverWindow()->height() > shortHeight);
    QLabel *name = vc->itemNameCtl;
    // heightForWidth gives the height the wrapped text needs at the label's present width; a
    // smaller label would hide its last lines.
    QVERIFY(name->height() >= name->heightForWidth(name->width())); // nothing cut off
    // The controller's lower edge has to lie inside the popover window, or the grown content would
    // run out of it.
    QVERIFY(vc->geometry().bottom() < popover.popoverWindow()->height());

    // Pictures are written only when this variable names a folder; an ordinary run leaves no files
    // behind.
    const QString folder = qEnvironmentVariable("KAVLO_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        QImage shot(host.window->size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&shot);
        host.window->render(&painter);
        // The popover is a window of its own and is missing from the host's rendering, so it is
        // drawn on top, shifted by the difference of the two positions. With the host at (50, 50),
        // a popover at (180, 130) would land at (130, 80).
        painter.drawImage(popover.popoverWindow()->pos() - host.window->pos(),
                          popover.popoverWindow()->grab().toImage());
        QDir().mkpath(folder);
        shot.save(folder + QStringLiteral("/confirm-composed.png"));
    }
}

namespace {

// The journal entry's delete question naming `name`, shown under the host's anchor.
struct ShownJournalQuestion
{
    explicit ShownJournalQuestion(const QString &name)
        : question(new KWTAskDeleteJournalViewController), popover(question)
    {
        popover.setAnimates(false);
        // Sets the name through the popover instead of writing to the label directly. This is the
        // path that adds break points and shortens very long names, and it runs before showing so
        // that the first layout already fits the result.
        KWTConfirmPopoverVC::nameRecord(&popover, name);
        popover.showRelativeToRect(QRectF(), host.anchor, KWTPopoverEdgeBelow);
    }
    // The order of these members matters. The host comes first so that its anchor outlives the
    // popover, and the question comes before the popover, whose constructor takes it.
    Host host;
    KWTAskDeleteJournalViewController *question;
    KWTPopover popover;
};

} // namespace

// A name with a word longer than the column (a compound, a serial number, a file name) was cut
// off at the column's edge mid-letter, with nothing to show it went on: the user could not read
// what was about to be deleted.
void TestKWTConfirmPopovers::aLongWordInANameWrapsInsteadOfBeingCut()
{
    // (A long file name's question: fileAndDocumentConfirmation.)
    const QString name = QStringLiteral("Donaudampfschifffahrtsgesellschaftskapitänsmütze 2");
    const ShownJournalQuestion shown(name);
    KWTAskDeleteJournalViewController *journal = shown.question;
    QLabel *label = journal->itemNameCtl;
    // The room inside the label's margins, as settled by the layout once the question is shown.
    const int room = label->contentsRect().width();
    const int widest = kavlo::test::widestWrappedLine(label->text(), label->font(), room);
    QVERIFY2(widest <= room, qPrintable(QStringLiteral("%1 > %2").arg(widest).arg(room)));
    // Only invisible break points were added: the name reads as it was written.
    QCOMPARE(label->text().remove(QChar(0x200B)), name);
}

// A name of thousands of characters (a pasted text) made the question taller than the screen,
// its OK and Cancel buttons scrolled out of sight.
void TestKWTConfirmPopovers::aNameOfThousandsOfCharactersLeavesTheButtonsInSight()
{
    // Six characters repeated 1700 times, less the trailing blank: 10199 characters with plenty of
    // places to wrap, so it is height and not width that is put to the test.
    const QString name = QStringLiteral("wordy ").repeated(1700).trimmed();
    const ShownJournalQuestion shown(name);
    KWTAskDeleteJournalViewController *journal = shown.question;
    QWidget *window = shown.popover.popoverWindow();
    const QRect screen = window->screen()->availableGeometry();
    // Half of the available height leaves a clear margin: on a screen with 1000 px available, the
    // popover may be at most 500 px high.
    QVERIFY2(window->height() <= screen.height() / 2,
             qPrintable(QStringLiteral("%1 px high on a screen of %2").arg(window->height()).arg(screen.height())));
    // The button's rectangle is brought into the popover window's coordinates, so that contains()
    // can tell whether the whole button lies within it.
    const QRect ok(journal->okButton->mapTo(window, QPoint(0, 0)), journal->okButton->size());
    QVERIFY(window->rect().contains(ok));
    // The question names the record by its start and shows that the name goes on.
    const QString named = journal->itemNameCtl->text();
    QVERIFY(named.startsWith(QStringLiteral("wordy wordy")));
    // U+2026 is the ellipsis character, which marks the name as shortened.
    QVERIFY(named.endsWith(QChar(0x2026)));
}

// A record's name, or a message naming a file, that reads like markup ("Desk <small> lamp") lost
// those words or took their style, so a confirmation did not name what it was about to delete.
void TestKWTConfirmPopovers::namesAndMessagesShowAsWritten()
{
    // Holds an opening tag with no closing one, a bare ampersand and a tag that runs into a word,
    // all of which rich text would swallow or restyle.
    const QString name = QStringLiteral("Desk <small> lamp & <b>lue shelf");
    for (const Member &member : members()) {
        if (!member.nameField)
            continue;
        // No popover takes the controller in this test, so the unique_ptr frees it after each
        // round.
        std::unique_ptr<KWTConfirmPopoverVC> vc(member.make());
        auto *label = vc->findChild<QLabel *>(QLatin1String(member.nameField));
        QVERIFY2(label, member.row);
        label->setText(name);
        // Compares what is displayed, because text() hands back the string as it was set even when
        // the label renders it as markup.
        QVERIFY2(kavlo::test::shownText(label) == name, member.row);
    }

    SimpleAlertViewController alert;
    const QString failure = QStringLiteral("The file <i>nvoice.pdf could not be read.");
    alert.alertCtl->setText(failure);
    QCOMPARE(kavlo::test::shownText(alert.alertCtl), failure);
}

void TestKWTConfirmPopovers::messagePopovers()
{
    Host host;
    auto *alert = new SimpleAlertViewController;
    alert->alertCtl->setText(QStringLiteral("Backup failed: the disk is full"));
    KWTPopover alertPopover(alert);
    alertPopover.setAnimates(false);
    alertPopover.setBehavior(KWTPopoverBehaviorTransient);
    alertPopover.showRelativeToRect(QRectF(), host.anchor, KWTPopoverEdgeBelow);
    // The alert has no button to dismiss it, so it depends on the transient behaviour set above to
    // close on a click elsewhere.
    QVERIFY(alert->findChildren<QPushButton *>().isEmpty());
    QTest::mouseClick(host.other, Qt::LeftButton); // its popover's behaviour closes it
    QVERIFY(!alertPopover.isShown());

    auto *warning = new NoCategoriesWarningViewController;
    // The behaviour is left at its default here, as the warning is closed by its own button.
    KWTPopover warningPopover(warning);
    warningPopover.setAnimates(false);
    int closes = 0;
    warningPopover.didCloseBlock = [&closes](KWTPopover *) { ++closes; };
    warningPopover.showRelativeToRect(QRectF(), host.anchor, KWTPopoverEdgeBelow);
    QVERIFY(!warning->messageLabel->text().isEmpty());
    QTest::mouseClick(warning->closeButton, Qt::LeftButton);
    QVERIFY(!warningPopover.isShown());
    // Counted instead of merely noted, so that a close reported twice would fail.
    QCOMPARE(closes, 1);
}

void TestKWTConfirmPopovers::manualOffer()
{
    Host host;
    UrlCatcher catcher; // the machine's browser is never started
    // Declared after the catcher, so it is destroyed first and never refers to a catcher that is
    // already gone.
    const CaughtAddresses web(QStringLiteral("https"), &catcher, "open");
    auto *ask = new AskManualDownload;
    KWTPopover popover(ask);
    popover.setAnimates(false);

    popover.showRelativeToRect(QRectF(), host.anchor, KWTPopoverEdgeBelow);
    QTest::mouseClick(ask->cancelButton, Qt::LeftButton);
    QVERIFY(!popover.isShown());
    // Cancel must close without opening any address.
    QVERIFY(catcher.opened.isEmpty());

    // The same popover and controller are shown again after the cancel, which has to leave both
    // usable.
    popover.showRelativeToRect(QRectF(), host.anchor, KWTPopoverEdgeBelow);
    QTest::mouseClick(ask->yesButton, Qt::LeftButton);
    QVERIFY(!popover.isShown());
    // Comparing the whole list proves that exactly one address was opened, and that it was the
    // manual's.
    QCOMPARE(catcher.opened, QList<QUrl>{AskManualDownload::userManualUrl()});
}

// The test class is declared in a .cpp file, so the moc output for it has to be included below;
// without it the class's meta-object would be undefined at link time.
KAVLO_TEST_MAIN(TestKWTConfirmPopovers)
#include "tst_kwtconfirmpopovers.moc"

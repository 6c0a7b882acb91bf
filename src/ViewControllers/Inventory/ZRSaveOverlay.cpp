/*
 * Runs a save on a worker thread while a half-transparent veil covers the editor, then reports
 * back on the thread that started it. The work returns an optional text; anything it throws is
 * turned into such a text, so the completion gets failures the same way as results. A future
 * watcher carries the result over, and the completion runs before the veil is taken away. With no
 * view the save runs just the same, without a veil.
 */
#include "ZRSaveOverlay.h"

#include <QEvent>
#include <QFutureWatcher>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>

namespace {

// A veil over the editor with its label; it swallows clicks and keys so the form cannot change
// while it is written.
class SavingVeil : public QWidget
{
public:
    SavingVeil(QWidget *view, const QString &label) : QWidget(view)
    {
        setObjectName(QStringLiteral("savingOverlay"));
        // Clicks the veil leaves unhandled would otherwise travel on to the editor, its parent.
        setAttribute(Qt::WA_NoMousePropagation);
        setFocusPolicy(Qt::StrongFocus);
        auto *layout = new QVBoxLayout(this);
        auto *text = new QLabel(label, this);
        text->setObjectName(QStringLiteral("savingOverlayLabel"));
        text->setAlignment(Qt::AlignCenter);
        QFont font = text->font();
        font.setPointSizeF(font.pointSizeF() + 3);
        text->setFont(font);
        layout->addWidget(text);
        setGeometry(view->rect());
        // The veil has no layout slot in the view, so it watches the view's resizes to keep
        // covering it.
        view->installEventFilter(this);
        raise();
        show();
        // Takes the keyboard from the field being edited; otherwise typing would still reach the
        // form under the veil.
        setFocus();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(255, 255, 255, 200));
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        // Only listens: the view still has to handle its own resize.
        return false;
    }
    // The empty body leaves the key event accepted, whereas QWidget's own handler would ignore it
    // and pass it to the editor.
    void keyPressEvent(QKeyEvent *) override {}
};

} // namespace

void zrSaveBehindOverlay(QWidget *view, const QString &label, ZRSaveWork work, ZRSaveCompletion completion)
{
    QPointer<QWidget> veil = view ? new SavingVeil(view, label) : nullptr;
    // An exception must not leave the work, as the completion expects a plain result.
    auto guarded = [work = std::move(work)]() -> std::optional<QString> {
        try {
            return work();
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        } catch (...) {
            return QStringLiteral("The data could not be saved.");
        }
    };
    auto *watcher = new QFutureWatcher<std::optional<QString>>();
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [watcher, veil, completion = std::move(completion)]() {
                         // The result first, then the veil goes.
                         completion(watcher->future().result());
                         // The completion may have closed the editor and its veil with it; the
                         // QPointer is null then.
                         if (veil)
                             veil->deleteLater();
                         watcher->deleteLater();
                     });
    watcher->setFuture(QtConcurrent::run(std::move(guarded)));
}

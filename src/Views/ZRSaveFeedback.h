#pragma once
// The save road every screen takes after changing records: the data set is written behind a
// "Saving ..." overlay, and a failure is told in a message popover at the control that started
// the action (nothing that claims success is posted then).

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class KWTPopover;
class QWidget;
class ZRData;

namespace zrsave {

// Writes the data set on a worker behind the overlay over `host`'s window; then, on the main
// thread, calls `done` with none or the failure's text (logged). An exception is a failure. A
// failure takes back the deletes the data file does not hold (ZRData::takeBackUnsavedDeletes),
// posts "dataReFetched" when there were any, and then says "Nothing was deleted." after the
// failure's text.
void saveBehindOverlay(QWidget *host, ZRData &store, std::function<void(const std::optional<QString> &)> done);

// The same save for a screen that claims nothing on a failure: once saved, `then` (which may be
// empty); on a failure only `tell`, with its text. Neither is called once `host` is gone.
void saveThen(QWidget *host, ZRData &store, std::function<void(const QString &failure)> tell,
              std::function<void()> then);

// Shows `text` in a message popover at `anchor` (or `fallback` when the anchor is gone or
// hidden), kept in `slot`. The same text already showing there stays; any other message there
// (one fading out included) gives way to the new one.
void showMessage(QPointer<KWTPopover> &slot, QWidget *anchor, QWidget *fallback, const QString &text);

} // namespace zrsave

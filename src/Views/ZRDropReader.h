#pragma once
// What a drop onto a picture view brings: the picture the drag carries, else the picture file it
// names, else the preview of the file it names. A carried picture, a picture file and a PDF's
// page are decoded on a worker behind the "Reading ..." overlay (a camera photo takes seconds),
// so the window stays live; anything else arrives at once. A picture file picked with a file
// chooser is read the same way (readFile). Only the last drop or pick counts: a later one, or
// cancel() for a picture chosen another way meanwhile, drops an earlier one still being read, and
// nothing arrives once the reader (the view that holds it) is gone. Main thread only.

#include "Views/ZRLatestWork.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

class QMimeData;
class QWidget;

class ZRDropReader
{
public:
    struct Dropped
    {
        QImage image;           // the picture, else the dropped file's preview; null: neither
        QString path;           // the local file the drop named; null when it named none
        bool isPicture = false; // `image` is the dropped picture, not a file's preview
    };
    using Done = std::function<void(const Dropped &)>;
    // The picture read from a file; null when the file is none.
    using Read = std::function<void(const QImage &)>;

    // A dropped picture is read to fit within `bound`; an empty bound (the default) reads it whole
    // where it can.
    void setBound(const QSize &bound) { m_bound = bound; }

    // Takes what `mime` holds now (the drag's data goes with its drop event) and hands it to `done`
    // on the main thread, at once or once read; the overlay covers `view`'s window meanwhile.
    void read(QWidget *view, const QMimeData *mime, Done done);
    // Reads the picture file at `path` as a dropped one is, and hands it to `done` on the main
    // thread unless a later drop or pick, or cancel(), came first.
    void readFile(QWidget *view, const QString &path, Read done);
    // A drop or pick still being read arrives no more.
    void cancel();
    bool isReading() const { return m_reading.isRunning(); }

private:
    ZRLatestWork m_reading;
    QSize m_bound;
};

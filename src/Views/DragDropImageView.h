#pragma once
// The preview and drop target of the document popovers: shows its picture as a plain image view
// does (fitted, never enlarged), takes dropped pictures and files (a picture shows itself, any
// other file its preview or icon) and tells which file was dropped, and lets its picture be
// dragged out as a PNG file. Main thread only.

#include "Views/ZRDragDropImageBase.h"
#include "Views/ZRImageView.h"

#include <QStringList>

class DragDropImageView : public ZRDragDropImageBase<ZRImageView>
{
    Q_OBJECT

public:
    explicit DragDropImageView(QWidget *parent = nullptr);

    // A preview keeps its place in a form whatever picture it shows.
    QSize sizeHint() const override { return QSize(240, 280); }

    // The files of this computer named by the last drop taken, in the drop's order: one file
    // becomes the dropped one, the others are the caller's to tell about.
    QStringList lastDroppedFiles() const { return m_lastDroppedFiles; }

Q_SIGNALS:
    // After a drop from elsewhere, once it was read: the dropped file's path, or a null text when
    // the drop named no file (a picture alone).
    void dropComplete(const QString &path);

protected:
    QImage dragImage() const override { return image().toImage(); }
    void imageDropped(const ZRDropReader::Dropped &dropped) override;

    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QStringList m_lastDroppedFiles;
};

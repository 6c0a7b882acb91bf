#pragma once
// The preview and drop target of the document popovers: shows its picture as a plain image view
// does (fitted, never enlarged), takes dropped pictures and files (a picture shows itself, any
// other file its preview or icon) and tells which file was dropped, and lets its picture be
// dragged out as a PNG file. Main thread only.

#include "Views/ZRImageView.h"

#include <QImage>
#include <QPoint>

#include <memory>

class QMimeData;
class QTemporaryDir;

class DragDropImageView : public ZRImageView
{
    Q_OBJECT

public:
    // Dragging out and dropping in start switched on.
    explicit DragDropImageView(QWidget *parent = nullptr);
    ~DragDropImageView() override;

    bool allowDrag() const { return m_allowDrag; }
    void setAllowDrag(bool allow) { m_allowDrag = allow; }
    bool allowDrop() const { return m_allowDrop; }
    void setAllowDrop(bool allow);

    // The name a dragged-out file starts with ("Picture" when empty).
    void setDragFileBaseName(const QString &name) { m_dragFileBaseName = name; }

    // True while a drag carrying a picture is over the view.
    bool highlight() const { return m_highlight; }

    // A preview keeps its place in a form whatever picture it shows.
    QSize sizeHint() const override { return QSize(240, 280); }

    // What a drag out carries; null without a picture. The caller owns it.
    QMimeData *dragOutMimeData();

Q_SIGNALS:
    // After a drop from elsewhere: the dropped file's path, or a null text when the drop named
    // no file (a picture alone).
    void dropComplete(const QString &path);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void setHighlight(bool highlight);

    bool m_allowDrag = true;
    bool m_allowDrop = true;
    bool m_highlight = false;
    bool m_pressed = false;
    QPoint m_pressPos;
    QString m_dragFileBaseName;
    std::unique_ptr<QTemporaryDir> m_dragFolder; // holds the file of the last drag out
};

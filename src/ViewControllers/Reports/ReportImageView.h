#pragma once
// A report tile of the Reports screen: a picture that shows its normal image at rest, its press
// image while held and its select image once chosen; releasing it chooses its kind, as Space does
// when Tab has brought the keyboard to it. A screen reader meets it as a radio button, checked
// once chosen.

#include <QString>
#include <QWidget>

class ReportImageView : public QWidget
{
    Q_OBJECT

public:
    ReportImageView(qint64 reportID, const QString &imageStem, QWidget *parent = nullptr);

    qint64 reportID() const { return m_reportID; }
    // Named images (ZRImages): the stem in its N, H and S states.
    QString normalImage() const { return m_stem + QLatin1Char('N'); }
    QString pressImage() const { return m_stem + QLatin1Char('H'); }
    QString selectImage() const { return m_stem + QLatin1Char('S'); }
    // The image shown now.
    QString shownImage() const { return m_shown; }

    void resetImage();
    void setSelected();

    QSize sizeHint() const override { return QSize(72, 72); }

Q_SIGNALS:
    void reportChanged(int reportID);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void show(const QString &image);
    // Chooses its kind, as a click does.
    void choose();

    qint64 m_reportID;
    QString m_stem;
    QString m_shown;
};

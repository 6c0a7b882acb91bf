#pragma once
// The developer's image-scaling test: type the name of one of the program's images and try the
// best-fit and the resize operations on it.

#include <QImage>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class ZRImageView;

class DXTestView : public QWidget
{
    Q_OBJECT

public:
    explicit DXTestView(QWidget *parent = nullptr);

    ZRImageView *imageView;
    QLineEdit *textCtl; // an image name
    QLabel *logCtl;     // the result line
    QPushButton *test1Button;
    QPushButton *test2Button;
    QPushButton *test3Button;
    QString homeDir;    // the home folder followed by "/test/"

    // The program's image of that name, or a null image.
    static QImage namedImage(const QString &name);

public Q_SLOTS:
    void test1Handler();
    void test2Handler();
    void test3Handler();

private:
    void showResult(const QImage &image);
};

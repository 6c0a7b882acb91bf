/*
 * Gives a small bench for trying image scaling by hand. Each button reads the name in the text
 * field, gets the image through namedImage and puts the outcome into the image view. The two
 * scaling handlers go through showResult, which also writes the resulting size to the label.
 */
#include "App/DXTestView.h"

#include "Imaging/ZRImageScaling.h"
#include "Views/ZRImages.h"
#include "Views/ZRImageView.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

DXTestView::DXTestView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DXTestView"));
    homeDir = QStringLiteral("%1/test/").arg(QDir::homePath());

    imageView = new ZRImageView(this);
    imageView->setObjectName(QStringLiteral("imageView"));
    imageView->setMinimumSize(320, 240);
    textCtl = new QLineEdit(this);
    textCtl->setObjectName(QStringLiteral("textCtl"));
    logCtl = new QLabel(this);
    logCtl->setObjectName(QStringLiteral("logCtl"));
    logCtl->setTextFormat(Qt::PlainText);
    test1Button = new QPushButton(QStringLiteral("Show"), this);
    test1Button->setObjectName(QStringLiteral("test1Button"));
    test2Button = new QPushButton(QStringLiteral("Best fit 100 x 300"), this);
    test2Button->setObjectName(QStringLiteral("test2Button"));
    test3Button = new QPushButton(QStringLiteral("Resize 700 x 500"), this);
    test3Button->setObjectName(QStringLiteral("test3Button"));
    connect(test1Button, &QPushButton::clicked, this, &DXTestView::test1Handler);
    connect(test2Button, &QPushButton::clicked, this, &DXTestView::test2Handler);
    connect(test3Button, &QPushButton::clicked, this, &DXTestView::test3Handler);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(textCtl, 1);
    buttons->addWidget(test1Button);
    buttons->addWidget(test2Button);
    buttons->addWidget(test3Button);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(imageView, 1);
    layout->addLayout(buttons);
    layout->addWidget(logCtl);

    // Only a starting name: no image is loaded until a button is clicked.
    textCtl->setText(QStringLiteral("1"));
}

// Tries the ready-made image first. If there is none, the name is drawn as a pixmap at its natural
// size; an invalid natural size ends in a null image, which the handlers pass on unchecked.
QImage DXTestView::namedImage(const QString &name)
{
    const QImage image = ZRImages::image(name);
    if (!image.isNull())
        return image;
    const QSize size = ZRImages::naturalSize(name);
    return size.isValid() ? ZRImages::pixmap(name, size).toImage() : QImage();
}

void DXTestView::test1Handler()
{
    // Sets the image without showResult, so the label keeps its last text.
    imageView->setImage(namedImage(textCtl->text()));
}

void DXTestView::test2Handler()
{
    showResult(ZRImage::imageByBestFitForSize(namedImage(textCtl->text()), QSizeF(100, 300)));
}

void DXTestView::test3Handler()
{
    showResult(ZRImage::resizedToSize(namedImage(textCtl->text()), QSizeF(700, 500), 1));
}

void DXTestView::showResult(const QImage &image)
{
    imageView->setImage(image);
    // The size is in device-independent pixels: an image of 200 x 100 pixels with a device pixel
    // ratio of 2 reads "W = 100  H = 50". Fractions are cut off by the int conversion, and a null
    // image reads as 0 x 0.
    const QSizeF size = image.isNull() ? QSizeF(0, 0) : image.deviceIndependentSize();
    logCtl->setText(QStringLiteral("W = %1  H = %2").arg(int(size.width())).arg(int(size.height())));
}

#pragma once
// Flat text controls: a bordered field and a label that draw their own box, and two cell helpers
// that inset or centre text in a rectangle.

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QRectF>

class QPainter;

// A field with its own border and background colours and its own cut, copy, paste and select-all
// keys (Ctrl with exactly X, C, V or A).
class ZRTextField : public QLineEdit
{
    Q_OBJECT

public:
    enum class EditCommand { None, Cut, Copy, Paste, SelectAll };

    explicit ZRTextField(QWidget *parent = nullptr);

    QColor zrBorderColor() const { return m_borderColor; }
    void setZrBorderColor(const QColor &colour);
    QColor zrBackgroundColor() const { return m_backgroundColor; }
    void setZrBackgroundColor(const QColor &colour);

    static QColor defaultBorderColor();
    static QColor defaultBackgroundColor();

    // The clipboard command of a key, or None for the standard key handling. Any other modifier
    // with Ctrl (Shift, Alt, Meta) does not qualify.
    static EditCommand editCommandForKey(Qt::KeyboardModifiers modifiers, int key);

    // Being edited while the application is active: the focus ring and the live text show;
    // otherwise the field draws its text itself.
    bool isShowingEditor() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QColor m_borderColor;
    QColor m_backgroundColor;
};

// A flat label with a background and an optional border. Colours left unset are drawn with
// ZRTextField's defaults.
class QVTextLabel : public QLabel
{
    Q_OBJECT

public:
    explicit QVTextLabel(QWidget *parent = nullptr);

    QColor QVBorder() const { return m_border; }
    void setQVBorder(const QColor &colour);
    QColor QVBackground() const { return m_background; }
    void setQVBackground(const QColor &colour);
    bool UseBorder() const { return m_useBorder; }
    void setUseBorder(bool useBorder);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_border;
    QColor m_background;
    bool m_useBorder = false;
};

// Text inset 5 points left and right.
struct ZRTextFieldCell
{
    static QRectF titleRectForBounds(const QRectF &bounds);
    static QRectF drawingRectForBounds(const QRectF &bounds) { return titleRectForBounds(bounds); }
    static void drawInteriorWithFrame(QPainter &painter, const QRectF &frame, const QString &text);
};

// Text centred vertically; white on a dark highlighted background.
class QVTextLabelCell
{
public:
    enum class BackgroundStyle { Light = 0, Dark = 1 };

    // Stored only: it does not move the text.
    qint64 VOffset = 0;

    // The standard title rectangle's x and width, the text's height, centred in the bounds.
    static QRectF titleRectForBounds(const QRectF &standardTitleRect, const QRectF &bounds, qreal textHeight);
    // The height of the text laid out in the given rectangle (0 for no text).
    static qreal textHeight(const QString &text, const QFont &font, const QRectF &rect);
    static void drawInteriorWithFrame(QPainter &painter, const QRectF &frame, const QString &text,
                                      const QColor &textColour, bool highlighted, BackgroundStyle style);
};

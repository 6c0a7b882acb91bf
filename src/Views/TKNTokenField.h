#pragma once
// Shows texts (an item's tag names) as tokens drawn in their tags' colours. The token the user
// clicked last is drawn bold, with a thicker outline when it names a known tag, and each click on
// a token is reported to the delegate. The selected token can be removed with Backspace or Delete
// while the field is editable. The arrow keys pick out a token and Space presses it. A screen
// reader meets it as a list of its tokens.

#include "Model/ZRM_OrganiserRecords.h"
#include "Model/ZRValueTypes.h"
#include "Views/ZRDelegateRef.h"

#include <QColor>
#include <QFont>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

// How one token is drawn.
struct TKNTokenAttachmentCell
{
    QString stringValue;
    QFont font;
    QColor fillColor;
    QColor outlineColor;
    QColor textColor;
    float outlineWeight = 1.0f;
    float baselineOffset = 2.0f;  // where the token sits against a line of text; tokens here stand alone
    bool selectable = true;
    bool selected = true;
};

class TKNTokenField;

class TKNTokenFieldDelegate
{
public:
    virtual ~TKNTokenFieldDelegate() = default;
    // A token of the field was clicked; the field's selected token says which.
    virtual void didClickOnToken(TKNTokenField *) {}
    // A cell of the delegate's own for a token; none lets the field colour the token itself.
    virtual std::optional<TKNTokenAttachmentCell> tokenField(TKNTokenField *, const QString & /*representedObject*/)
    {
        return std::nullopt;
    }
};

class TKNTokenField : public QWidget
{
    Q_OBJECT

public:
    // Colour names ("BLUE", "BLUE_LINE", "BLUE_TEXT" ...) to colours: fill, outline and text.
    using ColorLookup = std::function<QColor(const QString &colourName)>;

    explicit TKNTokenField(QWidget *parent = nullptr);

    // The tag colour table the tokens are drawn from, for every token field. An empty lookup
    // restores the neutral one (white tokens with a grey outline).
    static void setTagColorLookup(ColorLookup lookup);
    static QColor tagColor(const QString &colourName);

    QStringList objectValue() const { return m_tokens; }
    void setObjectValue(const QStringList &tokens);

    // The tags the tokens are matched against by name. Stores only; the next redraw uses them.
    const ZRRecordList<ZRM_Tags> &categoryTags() const { return m_categoryTags; }
    void setCategoryTags(const ZRRecordList<ZRM_Tags> &tags) { m_categoryTags = tags; }

    void setDelegate(TKNTokenFieldDelegate *delegate) { m_delegate.set(delegate); }
    TKNTokenFieldDelegate *delegate() const { return m_delegate.get(); }

    bool isEditable() const { return m_editable; }
    void setEditable(bool editable) { m_editable = editable; }

    // The text of the token clicked last (null before any click); never cleared.
    QString selectedTokenName() const { return m_selectedTokenName; }
    // The selected token's position, or -1.
    int selectedTokenIndex() const { return m_selectedIndex; }

    // The cell that draws a token of this text.
    TKNTokenAttachmentCell tokenFieldCell(const QString &representedObject) const;

    // Ends any edit under way (in this window) and gives the focus back to whoever had it.
    bool endEditing();

    // How many lines of tokens the field shows at most; 0, the default, as many as it needs.
    // A field of fixed height (a list row's) shows one line.
    int maximumLineCount() const { return m_maximumLineCount; }
    void setMaximumLineCount(int lines);

    // Token geometry in the field's coordinates. The field shows only whole lines of tokens, as
    // many as its height (and maximumLineCount) allow; a token held back has an empty rectangle,
    // and "+N" at the end of the last line shown counts them.
    QRectF tokenRect(int index) const;
    int tokenAt(const QPointF &pos) const;
    int heldBackCount() const;
    // Where "+N" stands, or an empty rectangle when every token shows.
    QRectF heldBackRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

Q_SIGNALS:
    // The user removed a token.
    void objectValueChanged();

protected:
    // A token too narrow for its name names it in a tooltip.
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void clickedOnCell(int index);
    // Scrolls the token into sight when the field stands in a scroll area.
    void showToken(int index);
    // Every token laid out in lines across `width`, as many lines as they take.
    QList<QRectF> layoutTokens(qreal width) const;
    struct ShownTokens
    {
        QList<QRectF> rects; // per token; empty when held back
        int heldBack = 0;
        QRectF more;         // where "+N" stands
    };
    // The layout the field shows at its size: whole lines only.
    ShownTokens shownTokens() const;
    QString heldBackText(int count) const;
    QSizeF tokenSize(const TKNTokenAttachmentCell &cell) const;

    QStringList m_tokens;
    ZRRecordList<ZRM_Tags> m_categoryTags;
    QString m_selectedTokenName;
    int m_selectedIndex = -1;
    bool m_editable = true;
    int m_maximumLineCount = 0;
    ZRDelegateRef<TKNTokenFieldDelegate> m_delegate;
};

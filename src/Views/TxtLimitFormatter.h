#pragma once
// Limits what may be typed or pasted into a field to `maxLength` characters (UTF-16 units): the
// keystroke or paste that would make the text longer is refused, silently.

#include <QValidator>
#include <QVariant>

class TxtLimitFormatter : public QValidator
{
    Q_OBJECT

public:
    explicit TxtLimitFormatter(QObject *parent = nullptr);

    int maxLength() const { return m_maxLength; }
    void setMaxLength(int maxLength) { m_maxLength = maxLength; }

    // The text is its own value, both ways.
    static QVariant stringForObjectValue(const QVariant &object) { return object; }
    static bool getObjectValue(QVariant *object, const QString &string)
    {
        if (object)
            *object = string;
        return true;
    }

    bool isPartialStringValid(const QString &partialString) const;
    State validate(QString &input, int &pos) const override;

private:
    int m_maxLength = 256;
};

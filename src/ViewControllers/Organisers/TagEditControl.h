#pragma once
// The tag editor: the organiser record editor with a box of eight colour buttons, exactly one of
// them on. The chosen colour is stored as its name ("WHITE", "RED" ...) in the tag's
// hexColorString; an untouched new tag is WHITE. Saving posts "dataReFetched" and then
// "TagRecordSave"; the tags screen closes the popover on the latter.

#include "ViewControllers/Organisers/ZRRecordEditor.h"

#include <QList>

class HHRoundedBox;
class QToolButton;

class TagEditControl : public ZRRecordEditor
{
    Q_OBJECT

public:
    explicit TagEditControl(ZRData &store, QWidget *parent = nullptr);

    ZRM_TagsPtr tagRecord; // none while a new tag is added, until Save makes it
    void setTagRecord(const ZRM_TagsPtr &tag) { tagRecord = tag; }

    QToolButton *redButton = nullptr;
    QToolButton *blueButton = nullptr;
    QToolButton *greenButton = nullptr;
    QToolButton *orangeButton = nullptr;
    QToolButton *yellowButton = nullptr;
    QToolButton *whiteButton = nullptr;
    QToolButton *pinkButton = nullptr;
    QToolButton *grayButton = nullptr;
    HHRoundedBox *colorBox = nullptr;

    // Makes `sender` the one button on; anything but a coloured button chooses white.
    void colorButtonClick(QObject *sender);
    void allButtonsOff();
    // Switches on the button of the colour name; a name outside the eight leaves all off.
    void setButtonForColor(const QString &colorName);
    // The chosen colour; WHITE when no coloured button is on.
    QString getColorName() const;

protected:
    bool hasRecord() const override { return tagRecord != nullptr; }
    QString recordName() const override { return tagRecord->name; }
    QString recordDesc() const override { return tagRecord->desc; }
    bool nameTaken(const QString &name) const override;
    void writeRecord(const QString &name, const QString &desc, const QString &address) override;
    void willFill() override;

private:
    struct ColorButton
    {
        QToolButton *button;
        QString name;
    };
    // In the order getColorName looks: the coloured ones, white last.
    QList<ColorButton> m_buttons;
};

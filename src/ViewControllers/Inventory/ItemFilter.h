#pragma once
// The Items screen's small filter popover: four pop-ups (asset location, category, collection,
// tag), the colour of the chosen tag, Clear, OK and Cancel. It opens showing the filter stored by
// the Items screen, posts "ItemFilterChangeEvent" after each choice and after Clear, and writes no
// setting: the screen's filter box takes each choice (choiceMade) and stores it. The pie chart's
// item filter is the same popover with its own keys and notification (Profile).

#include "Model/ZRM_Model.h"

#include <QString>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class ZRData;

class ItemFilter : public QWidget
{
    Q_OBJECT

public:
    enum class Choice { Location, Room, Collection, Tag, Clear };

    // Where the stored choice is read from and what each choice posts.
    struct Profile
    {
        QString locationKey;
        QString roomKey;
        QString collectionKey;
        QString tagKey;
        QString notification;
    };
    static Profile itemsProfile();

    explicit ItemFilter(ZRData &store, QWidget *parent = nullptr);
    ItemFilter(ZRData &store, const Profile &profile, QWidget *parent = nullptr);

    QComboBox *locNamesPopup = nullptr;
    QComboBox *roomNamesPopup = nullptr;
    QComboBox *collectionNamesPopup = nullptr;
    QComboBox *tagNamesPopup = nullptr;
    QLabel *tagImage = nullptr;
    QPushButton *clearButton = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;

    ZRMAssetLocationPtr selectedLocationRow;
    ZRM_RoomsPtr selectedRoomRow;
    ZRM_CollectionsPtr selectedCollectionRow;
    ZRM_TagsPtr selectedTagRow;

    // The name of the image tagImage shows.
    QString tagImageName() const { return m_tagImageName; }
    // The image of a tag colour ("BLUE" -> "blueBtnS"; unknown -> "whiteBtnN").
    static QString tagColorImageName(const QString &hexColorString);

    // Told of each choice before "ItemFilterChangeEvent" is posted.
    std::function<void(ItemFilter *, Choice)> choiceMade;

    void locationChangeAction();
    void roomChangeAction();
    void collectionChangeAction();
    void tagChangeAction();
    void clearAction();
    void okAction();
    void cancelAction();

private:
    void buildMenus();
    void setTagImage(const QString &name);
    void announce(Choice choice);

    ZRData &m_store;
    Profile m_profile;
    QString m_tagImageName;
};

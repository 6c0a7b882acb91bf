#pragma once
// The settings popover's content: the lock password and its hint (kept in the keychain), the
// labels of the four custom item fields and the weight unit (kept in the data set), and the
// switches kept in the settings: update checks, usage data, the welcome sheet at start-up, the
// start form and sync with the phone. Made anew each time the popover opens, so it always shows
// the stored values of that moment.

#include <QPointer>
#include <QWidget>

#include <initializer_list>

class AppDelegate;
class KWTPopover;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class ZRData;

class ZRSettingsViewController : public QWidget
{
    Q_OBJECT

public:
    static inline const QString kShowStartFormKey = QStringLiteral("ShowStartForm");

    // `delegate` steers the updater, the usage metrics and the sync server; without one the
    // switches only store their settings.
    explicit ZRSettingsViewController(ZRData &store, AppDelegate *delegate = nullptr, QWidget *parent = nullptr);
    ~ZRSettingsViewController() override = default;

    QCheckBox *pwdCheck;
    QLineEdit *passwordCtl;
    QLineEdit *password2Ctl;
    QLineEdit *hintCtl;
    QLabel *pwdLabel;
    QLabel *pwd2Label;
    QLabel *hintLabel;
    QLabel *errorCtl;
    QLineEdit *cAName;
    QLineEdit *cBName;
    QLineEdit *cCName;
    QLineEdit *cDName;
    QLineEdit *weightUnit;
    QCheckBox *notifyOnUpdateCheck;
    QCheckBox *collectDataCheck;
    QToolButton *collectDataHelpButton;
    QCheckBox *showWelcomeScreenButton;
    QCheckBox *showWelcomePage;
    QCheckBox *syncCheck;
    QPushButton *saveButton;
    QPointer<KWTPopover> privacyPolicyPopover;

    // "kg" where the current locale measures in metric units, else "lb".
    static QString defaultWeightUnit();

    // Fills the form from the settings, the keychain and the data set.
    void loadView();

public Q_SLOTS:
    void passCheckChanged();
    void saveAction();
    void notifyOnUpdateClick();
    void collectDataClick();
    void showWelcomeScreenClick();
    void showWelcomePageChanged();
    void syncEnabledClick();
    void collectDataHelpClick();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void labelEdited(QLineEdit *field, const QString &text);
    void saveLabelsLeftUnsaved();
    static void labelsSaved();
    void setPasswordFieldsEnabled(bool enabled);
    void showMessage(const QString &text, const QColor &colour);
    // A password refused: the message, with the keyboard in the first field; it goes once one of
    // the fields is typed in.
    void refusePassword(const QString &text, std::initializer_list<QLineEdit *> fields);
    // A switch's setting stored at once; a settings file that cannot take it is named here.
    void storeSwitch(const QString &key, bool value);
    void showStoreFailure(const std::optional<QString> &failure);
    void closePopover();

    ZRData &m_store;
    QPointer<AppDelegate> m_delegate;
    bool m_saving = false;
    bool m_labelsUnsaved = false; // labels typed since the form opened or was last saved
    bool m_lockStored = false; // a lock password was stored (or unreadable) when the form was filled
};

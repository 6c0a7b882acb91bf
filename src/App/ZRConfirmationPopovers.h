#pragma once
// The small popovers of the application delegate that ask before acting on the data set as a
// whole (restore, delete all, load the sample data) and the privacy note. One base class
// holds the title, the message and the two buttons; each member says what its OK does.

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

// Names the members post.
namespace ZRFileCommandNotification {
inline const QString RestoreAllZRPROData = QStringLiteral("RestoreAllZRPROData");
inline const QString DeleteAllZRPROData = QStringLiteral("DeleteAllZRPROData");
inline const QString LoadSampleData = QStringLiteral("LoadSampleData");
} // namespace ZRFileCommandNotification

class ZRConfirmationVC : public QWidget
{
    Q_OBJECT

public:
    QLabel *titleCtl;
    QLabel *messageCtl;
    QPushButton *okButton;
    QPushButton *cancelButton;

    virtual void okActionClick() = 0;
    // Closes the popover that shows this question.
    void cancelActionClick();

protected:
    ZRConfirmationVC(const QString &objectName, const QString &title, const QString &message,
                     const QString &okTitle, QWidget *parent);
    void closePopover();
};

// Asks before a delete-all, or, after changeWarningType(true), before a restore.
class AskDeleteAllData : public ZRConfirmationVC
{
    Q_OBJECT

public:
    explicit AskDeleteAllData(QWidget *parent = nullptr);

    bool showRestoreWarning = false;
    // true: the restore question; false changes nothing.
    void changeWarningType(bool restore);
    // Posts "RestoreAllZRPROData" or "DeleteAllZRPROData", then closes.
    void okActionClick() override;
};

// Asks before the sample data set replaces the user's records.
class AskSampleData : public ZRConfirmationVC
{
    Q_OBJECT

public:
    explicit AskSampleData(QWidget *parent = nullptr);
    // Posts "LoadSampleData", then closes.
    void okActionClick() override;
};

// Tells what the usage-data switch means; both buttons only close it.
class PrivacyPolicyVC : public ZRConfirmationVC
{
    Q_OBJECT

public:
    explicit PrivacyPolicyVC(QWidget *parent = nullptr);
    void okActionClick() override;
};

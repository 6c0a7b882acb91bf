/*
 * Builds the settings form, fills it from the stored settings, the password lock and the data
 * model, and writes changes back along three paths. The switches below the labels are stored as
 * soon as they are clicked. Labels and the weight unit enter the model as they are typed and are
 * saved by Save or when the form is hidden. The password lock changes only through Save, which
 * writes it before the data. m_saving and m_labelsUnsaved keep the two data saves from overlapping
 * or repeating.
 */
#include "App/ZRSettingsViewController.h"

#include "App/AppDelegate.h"
#include "App/ZRLockPasswords.h"
#include "App/ZRPlatformServices.h"
#include "Model/ZRData.h"
#include "Model/ZRItemDetailTexts.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRText.h"
#include "Model/ZRWriteFailures.h"
#include "Views/KWTConfirmPopoverVC.h"
#include "Views/KWTPopover.h"
#include "Views/KWTPopoverContent.h"
#include "Views/ZRFormWidgets.h"
#include "Views/ZRProgressOverlay.h"
#include "Views/ZRSaveFeedback.h"

#include <spdlog/spdlog.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

const QColor kEnabledCaption(0x26, 0x26, 0x26);
const QColor kDisabledCaption(0xb4, 0xb4, 0xb4);
const QColor kErrorColour(Qt::red);
const QColor kInfoColour(0x40, 0x40, 0x40);

QCheckBox *switchBox(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(objectName);
    return box;
}

QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QFrame *rule(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #e2e2e2;"));
    return line;
}

void setCaptionColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

// Creates the controls, lays them out, connects them and then loads their values. The delegate may
// be null, as the click handlers test it before use. The store is kept by reference and its
// address goes to the background save, so it must outlive both the form and a running save.
ZRSettingsViewController::ZRSettingsViewController(ZRData &store, AppDelegate *delegate, QWidget *parent)
    : QWidget(parent), m_store(store), m_delegate(delegate)
{
    setObjectName(QStringLiteral("ZRSettingsViewController"));

    auto *title = new QLabel(zrText("Settings"), this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(15);
    title->setFont(titleFont);

    // Password.
    pwdCheck = switchBox(QStringLiteral("pwdCheck"), zrText("Protect Kavlo with a password"), this);
    passwordCtl = zrFormField(QStringLiteral("passwordCtl"), this);
    passwordCtl->setEchoMode(QLineEdit::Password);
    password2Ctl = zrFormField(QStringLiteral("password2Ctl"), this);
    password2Ctl->setEchoMode(QLineEdit::Password);
    hintCtl = zrFormField(QStringLiteral("hintCtl"), this);
    auto *passwords = new QGridLayout;
    passwords->setHorizontalSpacing(8);
    passwords->setVerticalSpacing(6);
    pwdLabel = zrAddFormRow(passwords, 0, 0, zrText("Password:"), passwordCtl);
    pwd2Label = zrAddFormRow(passwords, 1, 0, zrText("Repeat password:"), password2Ctl);
    hintLabel = zrAddFormRow(passwords, 2, 0, zrText("Password hint:"), hintCtl);
    passwords->setColumnMinimumWidth(0, 120);

    // Custom field labels and the weight unit.
    cAName = zrFormField(QStringLiteral("cAName"), this);
    cBName = zrFormField(QStringLiteral("cBName"), this);
    cCName = zrFormField(QStringLiteral("cCName"), this);
    cDName = zrFormField(QStringLiteral("cDName"), this);
    // These texts remain for a label that is null in the model, as loadView() overwrites them only
    // with non-null ones.
    cAName->setText(zrText("Custom A"));
    cBName->setText(zrText("Custom B"));
    cCName->setText(zrText("Custom C"));
    cDName->setText(zrText("Custom D"));
    weightUnit = zrFormField(QStringLiteral("weightUnit"), this);
    auto *labels = new QGridLayout;
    labels->setHorizontalSpacing(8);
    labels->setVerticalSpacing(6);
    zrAddFormRow(labels, 0, 0, zrText("Field A:"), cAName);
    zrAddFormRow(labels, 1, 0, zrText("Field B:"), cBName);
    zrAddFormRow(labels, 2, 0, zrText("Field C:"), cCName);
    zrAddFormRow(labels, 3, 0, zrText("Field D:"), cDName);
    zrAddFormRow(labels, 4, 0, zrText("Weight unit:"), weightUnit);
    labels->setColumnMinimumWidth(0, 120);
    // textEdited is sent for the user's edits but not for setText(), so filling the form does not
    // mark the labels as unsaved.
    for (QLineEdit *edit : {cAName, cBName, cCName, cDName, weightUnit})
        connect(edit, &QLineEdit::textEdited, this, [this, edit](const QString &text) { labelEdited(edit, text); });

    // Switches.
    notifyOnUpdateCheck = switchBox(QStringLiteral("notifyOnUpdateCheck"), zrText("Notify me about updates"), this);
    collectDataCheck = switchBox(QStringLiteral("collectDataCheck"), zrText("Send anonymous usage data"), this);
    collectDataHelpButton = ZRPlatform::makeUsageHelpButton(this);
    showWelcomeScreenButton =
        switchBox(QStringLiteral("showWelcomeScreenButton"), zrText("Show the welcome screen at start-up"), this);
    showWelcomePage = switchBox(QStringLiteral("showWelcomePage"), zrText("Show the start form"), this);
    syncCheck = switchBox(QStringLiteral("syncCheck"), zrText("Sync with the Kavlo phone app"), this);
    QHBoxLayout *usage = ZRPlatform::usageDataRow(collectDataCheck, collectDataHelpButton);

    errorCtl = new QLabel(this);
    errorCtl->setObjectName(QStringLiteral("errorCtl"));
    // Plain text, so that an error holding "<" or "&" is shown as it stands and not read as
    // markup.
    errorCtl->setTextFormat(Qt::PlainText);
    errorCtl->setWordWrap(true);
    saveButton = new QPushButton(zrText("Save"), this);
    saveButton->setObjectName(QStringLiteral("saveButton"));
    saveButton->setDefault(true);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(errorCtl, 1);
    bottom->addWidget(saveButton, 0, Qt::AlignBottom);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(8);
    layout->addWidget(title);
    layout->addWidget(pwdCheck, 0, Qt::AlignLeft);
    layout->addLayout(passwords);
    layout->addWidget(rule(this));
    layout->addWidget(heading(zrText("Labels of the custom fields"), this));
    layout->addLayout(labels);
    layout->addWidget(rule(this));
    // Switches keep to their text's width, so a click beside a caption changes nothing.
    layout->addWidget(notifyOnUpdateCheck, 0, Qt::AlignLeft);
    layout->addLayout(usage);
    layout->addWidget(showWelcomeScreenButton, 0, Qt::AlignLeft);
    layout->addWidget(showWelcomePage, 0, Qt::AlignLeft);
    layout->addWidget(syncCheck, 0, Qt::AlignLeft);
    layout->addWidget(rule(this));
    layout->addLayout(bottom);
    // Room for about two lines is kept from the start, so a short message does not push the form
    // taller.
    errorCtl->setMinimumHeight(fontMetrics().height() * 2);
    setFixedWidth(420);

    // clicked, unlike toggled, is not sent by setChecked(), so loadView() can set the switches
    // without storing them again.
    connect(pwdCheck, &QCheckBox::clicked, this, &ZRSettingsViewController::passCheckChanged);
    connect(saveButton, &QPushButton::clicked, this, &ZRSettingsViewController::saveAction);
    connect(notifyOnUpdateCheck, &QCheckBox::clicked, this, &ZRSettingsViewController::notifyOnUpdateClick);
    connect(collectDataCheck, &QCheckBox::clicked, this, &ZRSettingsViewController::collectDataClick);
    connect(showWelcomeScreenButton, &QCheckBox::clicked, this, &ZRSettingsViewController::showWelcomeScreenClick);
    connect(showWelcomePage, &QCheckBox::clicked, this, &ZRSettingsViewController::showWelcomePageChanged);
    connect(syncCheck, &QCheckBox::clicked, this, &ZRSettingsViewController::syncEnabledClick);
    connect(collectDataHelpButton, &QToolButton::clicked, this, &ZRSettingsViewController::collectDataHelpClick);

    // Comes last because it fills and enables controls and captions that must all exist by then.
    loadView();
}

QString ZRSettingsViewController::defaultWeightUnit()
{
    return ZRItemDetailTexts::localeWeightUnit();
}

// Besides filling the controls it records in m_lockStored whether a lock exists, which Save uses
// to decide whether there is one to remove.
void ZRSettingsViewController::loadView()
{
    for (QWidget *control : {static_cast<QWidget *>(collectDataHelpButton), static_cast<QWidget *>(notifyOnUpdateCheck),
                             static_cast<QWidget *>(collectDataCheck), static_cast<QWidget *>(showWelcomeScreenButton)})
        control->show();

    QSettings settings;
    ZRPlatform::showServiceSwitchesInert(notifyOnUpdateCheck, collectDataCheck);
    // The key says "hide" while the switch says "show", so the value is inverted; an absent key
    // gives a checked switch.
    showWelcomeScreenButton->setChecked(!settings.value(AppDelegate::kHideOnboardingKey, false).toBool());
    syncCheck->setChecked(QVBonjourServer::syncEnabled());

    // The stored password is never shown.
    const ZRLockPasswords::LockState lock = ZRLockPasswords::readLockState();
    hintCtl->setText(lock.hint);
    passwordCtl->clear();
    password2Ctl->clear();
    pwdCheck->setChecked(lock.locks());
    // Called directly, as setChecked() sends no clicked signal and passCheckChanged() does not
    // run.
    setPasswordFieldsEnabled(lock.locks());
    m_lockStored = lock.locks();
    // A stored password the keychain cannot give back still counts: the switch stays on, and
    // the user learns why the hint is missing.
    if (lock.kind == ZRLockPasswords::LockState::Kind::Unreadable)
        showMessage(zrText("The password could not be read from the keyring: %1.").arg(lock.error), kErrorColour);

    const ZRM_ModelPtr data = m_store.appData;
    // Without a model the four labels keep the texts the constructor gave them, and the unit is
    // the locale's.
    if (!data) {
        weightUnit->setText(defaultWeightUnit());
    } else {
        const std::pair<QLineEdit *, const QString *> labelFields[] = {
            {cAName, &data->customA}, {cBName, &data->customB}, {cCName, &data->customC}, {cDName, &data->customD}};
        // A null label leaves the default text in place, while an empty but non-null one is shown
        // as empty. The weight unit makes no such difference: null or empty, it gives the locale's
        // unit.
        for (const auto &[edit, label] : labelFields)
            if (!label->isNull())
                edit->setText(*label);
        weightUnit->setText(data->weightUnit.isEmpty() ? defaultWeightUnit() : data->weightUnit);
    }

    // An absent key counts as on.
    const QVariant startForm = settings.value(kShowStartFormKey);
    showWelcomePage->setChecked(startForm.isValid() ? startForm.toBool() : true);
}

// Writes the typed text into the model field that belongs to the edit. Without a model nothing is
// kept and nothing is marked as unsaved. The field is found by comparing pointers, so a further
// label needs a branch here as well as a place in the constructor's connect loop.
void ZRSettingsViewController::labelEdited(QLineEdit *edit, const QString &text)
{
    const ZRM_ModelPtr data = m_store.appData;
    if (!data)
        return;
    // In memory at once; written by Save, or when the popover closes without it.
    m_labelsUnsaved = true;
    if (edit == cAName)
        data->customA = text;
    else if (edit == cBName)
        data->customB = text;
    else if (edit == cCName)
        data->customC = text;
    else if (edit == cDName)
        data->customD = text;
    else if (edit == weightUnit)
        data->weightUnit = text;
}

// The captions are coloured by hand because the labels themselves stay enabled and would not turn
// grey.
void ZRSettingsViewController::setPasswordFieldsEnabled(bool enabled)
{
    for (QLineEdit *edit : {passwordCtl, password2Ctl, hintCtl})
        edit->setEnabled(enabled);
    for (QLabel *label : {pwdLabel, pwd2Label, hintLabel})
        setCaptionColour(label, enabled ? kEnabledCaption : kDisabledCaption);
}

// Only opens or closes the fields; the lock stays as it is until Save.
void ZRSettingsViewController::passCheckChanged()
{
    setPasswordFieldsEnabled(pwdCheck->isChecked());
}

void ZRSettingsViewController::showMessage(const QString &text, const QColor &colour)
{
    QPalette palette = errorCtl->palette();
    palette.setColor(QPalette::WindowText, colour);
    errorCtl->setPalette(palette);
    // A failure may name a D-Bus error or a path, too long to wrap at a blank.
    errorCtl->setText(kwtcontent::breakableText(text));
}

// Shows why Save was refused and puts the focus in the first listed field, so the order of the
// list matters. The list must not be empty, since its first element is read without a check.
void ZRSettingsViewController::refusePassword(const QString &text, std::initializer_list<QLineEdit *> fields)
{
    showMessage(text, kErrorColour);
    // Each connection fires at most once and compares the line with its own text first, so a
    // different message shown since then is left alone.
    for (QLineEdit *field : fields)
        connect(
            field, &QLineEdit::textEdited, errorCtl,
            [this, text] {
                if (errorCtl->text() == text)
                    errorCtl->clear();
            },
            Qt::SingleShotConnection);
    (*fields.begin())->setFocus(Qt::OtherFocusReason);
}

void ZRSettingsViewController::storeSwitch(const QString &key, bool value)
{
    showStoreFailure(zrwrite::storeSetting(key, value));
}

// An empty optional means success and leaves the message line as it was.
void ZRSettingsViewController::showStoreFailure(const std::optional<QString> &failure)
{
    if (!failure)
        return;
    spdlog::error("A setting could not be stored: {}", failure->toStdString());
    showMessage(*failure, kErrorColour);
}

// Checks the password fields, changes or removes the lock, and only then saves the data in the
// background. A refused field or a keychain failure returns before the data save and before
// m_labelsUnsaved is cleared, so typed labels are still saved when the form is hidden.
void ZRSettingsViewController::saveAction()
{
    // A second click during a save is ignored; the completion below resets the flag.
    if (m_saving)
        return;
    errorCtl->clear();

    std::optional<QString> keychainError;
    if (pwdCheck->isChecked()) {
        const QString password = passwordCtl->text();
        // With the switch on, a password must be typed even when a lock is already stored, because
        // loadView() leaves both password fields empty.
        if (password.isEmpty()) {
            refusePassword(zrText("Please enter a password."), {passwordCtl});
            return;
        }
        if (password != password2Ctl->text()) {
            // The repeat field is listed first and so takes the focus; edits in both fields are
            // watched.
            refusePassword(zrText("Passwords don't match!"), {password2Ctl, passwordCtl});
            return;
        }
        if (hintCtl->text().isEmpty()) {
            refusePassword(zrText("Please enter a password hint."), {hintCtl});
            return;
        }
        if (auto failure = ZRLockPasswords::setPasswordAndHint(password, hintCtl->text()))
            keychainError = zrText("The password was not changed: %1.").arg(*failure);
    } else if (m_lockStored || ZRLockPasswords::passwordStoredSetting()) {
        // Empty values remove the lock. With no lock ever stored there is nothing to remove, and
        // the keyring is left alone: a desktop without one can still save the labels.
        if (auto failure = ZRLockPasswords::setPasswordAndHint(QString(""), QString("")))
            keychainError = zrText("The password lock was not removed: %1.").arg(*failure);
    }
    if (keychainError) {
        spdlog::error("Settings: {}", keychainError->toStdString());
        showMessage(*keychainError, kErrorColour);
        return;
    }

    const QString saved = zrText("Password information saved successfully.");
    // This speaks of the password step, which is over by now; the data save has yet to begin and
    // reports its own failure.
    showMessage(saved, kInfoColour);
    // The timer belongs to the form, so it goes with it if the form is destroyed within the two
    // seconds.
    auto *clearing = new QTimer(this);
    clearing->setObjectName(QStringLiteral("savedMessageTimer"));
    clearing->setSingleShot(true);
    connect(clearing, &QTimer::timeout, this, [this, saved, clearing] {
        // A save error shown meanwhile stays.
        if (errorCtl->text() == saved)
            errorCtl->clear();
        clearing->deleteLater();
    });
    clearing->start(2000);

    // Set before the overlay starts, so that hiding the form during the save does not begin a
    // second one.
    m_saving = true;
    // Read and cleared before the save: a label typed while it runs sets the flag anew and is not
    // taken for saved.
    const bool labelsUnsaved = std::exchange(m_labelsUnsaved, false);
    // The form may be destroyed before the save ends, so the callbacks hold this guarded pointer
    // and the store's address instead of the form itself. Logging and labelsSaved() need no form
    // and come before the check, so other screens are told even when it is gone.
    QPointer<ZRSettingsViewController> self(this);
    ZRData *store = &m_store;
    ZRProgressOverlay::run(
        this, QStringLiteral("Saving ..."), [store] { return store->saveData(false); },
        [self, labelsUnsaved](const std::optional<QString> &failure) {
            if (failure)
                spdlog::error("Saving the settings failed: {}", failure->toStdString());
            else if (labelsUnsaved)
                labelsSaved();
            if (!self)
                return;
            // Reset before closePopover(), so that a hide caused by the closing can still save
            // labels typed during this save.
            self->m_saving = false;
            // A failure keeps the popover open, so the message can be read.
            if (failure) {
                // Puts back the mark taken before the save. If labels were waiting and none were
                // typed since, false or true gives true, and the next Save or hide tries them
                // again.
                self->m_labelsUnsaved = self->m_labelsUnsaved || labelsUnsaved;
                self->showMessage(*failure, kErrorColour);
                return;
            }
            self->closePopover();
        });
}

void ZRSettingsViewController::closePopover()
{
    KWTPopover::closePopoverShowing(this);
}

// A spontaneous hide comes from the window system, as when a window is minimised, and leaves the
// labels waiting. Only a hide made by the program itself counts as closing.
void ZRSettingsViewController::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        saveLabelsLeftUnsaved();
}

// Labels typed and the popover closed without Save (Escape, a click outside, the button) are
// saved now: they already show everywhere, and quitting would otherwise lose them.
void ZRSettingsViewController::saveLabelsLeftUnsaved()
{
    // A save already running is left to finish rather than joined by another.
    if (!m_labelsUnsaved || m_saving)
        return;
    // Cleared at once, so that a further hide does not save the same labels again.
    m_labelsUnsaved = false;
    // The anchor and its window are looked up now, while the form is still in its popover. The
    // callback uses these guarded pointers and not the form, which may be gone by then. If both
    // are null, a failure is only logged.
    const auto *popoverWindow = qobject_cast<KWTPopoverWindow *>(window());
    QPointer<QWidget> anchor = popoverWindow && popoverWindow->popover() ? popoverWindow->popover()->anchorView() : nullptr;
    QPointer<QWidget> host = anchor ? anchor->window() : nullptr;
    zrsave::saveBehindOverlay(host, m_store, [anchor, host](const std::optional<QString> &failure) {
        if (!failure) {
            labelsSaved();
            return;
        }
        spdlog::error("Saving the custom field labels failed: {}", failure->toStdString());
        // Static, so that later failures use the same popover pointer instead of one each.
        static QPointer<KWTPopover> failureMessage;
        if (anchor || host)
            zrsave::showMessage(failureMessage, anchor, host, *failure);
    });
}

// The screens showing the labels or the weight unit (the item details) show them afresh.
void ZRSettingsViewController::labelsSaved()
{
    // Reached from save callbacks that can outlive the form, so it must not touch a member.
    ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
}

// The key says "don't notify", so a switch turned on stores false, while the delegate is given the
// switch's own value.
void ZRSettingsViewController::notifyOnUpdateClick()
{
    const bool on = notifyOnUpdateCheck->isChecked();
    storeSwitch(AppDelegate::kDontNotifyOnUpdateKey, !on);
    if (m_delegate)
        m_delegate->setNotificationUpdater(on);
}

// The key and the crash reporter both take "off": an unchecked switch stores true and passes the
// same true on.
void ZRSettingsViewController::collectDataClick()
{
    const bool metricsOff = !collectDataCheck->isChecked();
    storeSwitch(ZRCrashReporter::kMetricsOffKey, metricsOff);
    if (m_delegate)
        m_delegate->crashReporter().setMetricsDisabled(metricsOff);
}

// Inverted as in loadView(): a checked switch stores false under the hide key.
void ZRSettingsViewController::showWelcomeScreenClick()
{
    storeSwitch(AppDelegate::kHideOnboardingKey, !showWelcomeScreenButton->isChecked());
}

// Stored as it is, since this key says "show" just as the switch does.
void ZRSettingsViewController::showWelcomePageChanged()
{
    storeSwitch(kShowStartFormKey, showWelcomePage->isChecked());
}

// Goes through the sync server when there is one and writes only the setting otherwise; either way
// a failure ends up on the message line.
void ZRSettingsViewController::syncEnabledClick()
{
    const bool on = syncCheck->isChecked();
    // The server stores the setting itself and starts or stops serving at once.
    if (m_delegate && m_delegate->syncServer())
        showStoreFailure(m_delegate->syncServer()->setSyncEnabled(on));
    else
        storeSwitch(QVBonjourServer::kSyncEnabledKey, on);
}

void ZRSettingsViewController::collectDataHelpClick()
{
    // The button works as a toggle: when toggleOff() returns true for the popover of an earlier
    // click, no new one is made.
    if (KWTPopover::toggleOff(privacyPolicyPopover))
        return;
    privacyPolicyPopover = AppDelegate::makePrivacyPolicyPopover();
    // With the form as parent, the popover is destroyed along with it at the latest.
    privacyPolicyPopover->setParent(this);
    privacyPolicyPopover->showRelativeToRect(QRectF(), collectDataHelpButton, KWTPopoverEdgeAbove);
}

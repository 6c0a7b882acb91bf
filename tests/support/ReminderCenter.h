#pragma once
// A reminder centre of the test's own in place of the desktop's: the events' reminders are
// scheduled in it and withdrawn from it until it is dropped.

#include "Desktop/ZREventReminders.h"
#include "Desktop/ZRUserNotificationCenter.h"

#include <QString>

#include <memory>

namespace kavlo::test {

class ReminderCenter
{
public:
    ReminderCenter() = default;
    ReminderCenter(const ReminderCenter &) = delete;
    ReminderCenter &operator=(const ReminderCenter &) = delete;
    ~ReminderCenter() { drop(); }

    // A new centre keeping its reminders in the file `path`, the one in use before dropped.
    ZRUserNotificationCenter &use(const QString &path)
    {
        drop();
        m_center = std::make_unique<ZRUserNotificationCenter>(path);
        ZREventReminders::setCenter(m_center.get());
        return *m_center;
    }

    // The same, showing a reminder that falls due nowhere.
    ZRUserNotificationCenter &useSilent(const QString &path)
    {
        ZRUserNotificationCenter &center = use(path);
        center.setPresenter([](const ZRUserNotification &) {});
        return center;
    }

    // The desktop's centre again.
    void drop()
    {
        ZREventReminders::setCenter(nullptr);
        m_center.reset();
    }

    ZRUserNotificationCenter &operator*() const { return *m_center; }
    ZRUserNotificationCenter *operator->() const { return m_center.get(); }

private:
    std::unique_ptr<ZRUserNotificationCenter> m_center;
};

} // namespace kavlo::test

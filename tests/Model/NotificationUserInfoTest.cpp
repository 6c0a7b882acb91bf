/*
 * Checks that one post serves both kinds of handler, those taking the object with a user info map
 * and those taking the object alone.
 */
#include "Model/ZRNotificationCenter.h"

#include <gtest/gtest.h>

TEST(NotificationCenter, UserInfoReachesObserversThatAskForItAndPlainObserversStillRun)
{
    ZRNotificationCenter center;
    QObject context;
    QVariantMap seenInfo;
    QVariant seenObject;
    int plainCalls = 0;
    center.addObserverWithUserInfo("N", &context, [&](const QVariant &o, const QVariantMap &info) {
        seenObject = o;
        seenInfo = info;
    });
    center.addObserver("N", &context, [&](const QVariant &) { ++plainCalls; });

    center.post("N", QStringLiteral("table"), QVariantMap{{"TAB", "TAB"}});
    EXPECT_EQ(seenObject.toString(), "table");
    EXPECT_EQ(seenInfo.value("TAB").toString(), "TAB");
    EXPECT_EQ(plainCalls, 1);

    // A post without user info delivers an empty one, not the previous one.
    center.post("N", QStringLiteral("other"));
    // The map still held "TAB" from the first post, so it is empty only if the handler ran again
    // and overwrote it.
    EXPECT_TRUE(seenInfo.isEmpty());
    EXPECT_EQ(plainCalls, 2);
}

/*
 * Checks that a post reaches the handlers registered under its name, object included, until they
 * are removed or their context object is destroyed.
 */
#include "Model/ZRNotificationCenter.h"

#include <gtest/gtest.h>

#include <memory>

TEST(NotificationCenter, DeliversByNameToLiveObserversOnly)
{
    ZRNotificationCenter center;
    auto context = std::make_unique<QObject>();
    QStringList received;
    center.addObserver("A", context.get(), [&](const QVariant &o) { received << "A:" + o.toString(); });
    center.addObserver("B", context.get(), [&](const QVariant &) { received << "B"; });
    center.post("A", QStringLiteral("x"));
    center.post("C");
    EXPECT_EQ(received, QStringList({"A:x"}));

    // Removal by name is narrow: the same context keeps its "B" handler, so only "B" is added.
    center.removeObserver(context.get(), "A");
    center.post("A");
    center.post("B");
    EXPECT_EQ(received, QStringList({"A:x", "B"}));

    context.reset();
    center.post("B");
    EXPECT_EQ(received.size(), 2);
}

TEST(NotificationCenter, AHandlerMayRemoveAnotherObserverOfTheSamePost)
{
    ZRNotificationCenter center;
    QObject first, second;
    int secondCalls = 0;
    // This handler was added first, and its removal must count within the running post, keeping
    // secondCalls at 0.
    center.addObserver("N", &first, [&](const QVariant &) { center.removeObserver(&second); });
    center.addObserver("N", &second, [&](const QVariant &) { ++secondCalls; });
    center.post("N");
    EXPECT_EQ(secondCalls, 0);
}

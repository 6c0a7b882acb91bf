#include "TestSupport.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    kavlo::test::isolateHome();
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("KavloTest"));
    QCoreApplication::setApplicationName(QStringLiteral("KavloTest"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KAVLO_VERSION));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

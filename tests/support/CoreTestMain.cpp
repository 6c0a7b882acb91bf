#include "TestSupport.h"

#include <QCoreApplication>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// Ends the output with the totals line Qt Test prints, so CTest tells a run in which something
// skipped and nothing failed from one that passed, the same way for both kinds of test.
class TotalsLine : public ::testing::EmptyTestEventListener
{
    void OnTestProgramEnd(const ::testing::UnitTest &run) override
    {
        std::printf("Totals: %d passed, %d failed, %d skipped\n", run.successful_test_count(),
                    run.failed_test_count(), run.skipped_test_count());
        std::fflush(stdout);
    }
};

} // namespace

int main(int argc, char **argv)
{
    kavlo::test::isolateHome();
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("KavloTest"));
    QCoreApplication::setApplicationName(QStringLiteral("KavloTest"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KAVLO_VERSION));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TotalsLine);
    return RUN_ALL_TESTS();
}

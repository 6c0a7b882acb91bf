#pragma once
// Runs a test with a given default locale and restores the old one afterwards.

#include <QLocale>

namespace kavlo::test {

// Makes `locale` the default one while it lives, then the one before it again.
class DefaultLocale
{
public:
    explicit DefaultLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(m_previous); }
    DefaultLocale(const DefaultLocale &) = delete;
    DefaultLocale &operator=(const DefaultLocale &) = delete;

private:
    QLocale m_previous; // the default when made
};

} // namespace kavlo::test

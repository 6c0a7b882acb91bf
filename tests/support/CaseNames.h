#pragma once
// A GoogleTest case of a table is printed by its name: a test file declares
// `using kavlo::test::PrintTo;` beside its case structs, and argument lookup finds this there.

#include <ostream>

namespace kavlo::test {

template<class Case>
    requires requires(const Case &c, std::ostream &os) { os << c.name; }
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

} // namespace kavlo::test

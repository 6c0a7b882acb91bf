#include "Model/ZRValueTypes.h"

namespace {
std::atomic<quint64> stamps{0};
} // namespace

// Out of line: inlined into every mutable access, the store drew false buffer-overflow warnings
// from g++ where the list sits behind a pointer it cannot prove non-null.
void zrlist::restamp(std::atomic<quint64> &stamp)
{
    stamp.store(stamps.fetch_add(1, std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

#pragma once

class QAbstractItemView;

namespace zrtable {

// The lowest selected row (the first of the selection), or -1 when nothing is selected or there
// is no table.
int firstSelectedRow(const QAbstractItemView *table);

} // namespace zrtable

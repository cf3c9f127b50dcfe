#pragma once

#include "widgets/kit/layout.h"

namespace dizur {

/// A line of an item's own page: the field's name in a column of its own, and then its content.
FlowView fieldRow(const QString& label, const View& content);

/// The value as selectable text, or else `whenEmpty`, muted.
AnyView fieldValue(Text value, const QString& whenEmpty = u"Ej angivet"_s);

} // namespace dizur

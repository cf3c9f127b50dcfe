/*
 * Lays out labels in a fixed column 160 wide, and values that give way to a fallback text while
 * empty.
 */
#include "widgets/stock/field_row.h"

#include "core/text.h"
#include "widgets/kit/label.h"

namespace dizur {

FlowView fieldRow(const QString& label, const View& content)
{
    return row({text(label).medium().width(160), view(content).grow()});
}

AnyView fieldValue(Text value, const QString& whenEmpty)
{
    // Asks the value itself, since the text shown is the fallback when it is empty.
    const auto tone = [value] { return Color(value().isEmpty() ? Tone::OnSurfaceVariant : Tone::Inherit); };
    return view(text([=] { return orElse(value(), whenEmpty); }).color(tone).selectable());
}

} // namespace dizur

/*
 * Turns the model's filament and revisions into dropdown options, and builds the notice for an
 * empty list.
 */
#include "screens/printing/three_d_context.h"

namespace dizur {

QList<Option<std::optional<Id>>> ThreeDContext::filamentOptions() const
{
    // The ids are wrapped as optionals to fit dropdowns where nothing may be chosen; no empty
    // option is added here, so callers that want one supply it.
    return mapped(model.filaments(), [](const RegisterItem& item) {
        return Option<std::optional<Id>>{
            item.id(), u"%1 · %2 %3"_s.arg(item.name(), numberText(item.quantity()), item.unit())};
    });
}

QList<Option<std::optional<Id>>> ThreeDContext::revisionOptions() const
{
    return mapped(index().revisions,
        [](const ThreeDOrigin& origin) { return Option<std::optional<Id>>{origin.revisionId, origin.text()}; });
}

AnyView nothingListed(Icon glyph, Text message)
{
    return view(column().padding(24).of({
        icon(glyph).size(40).color(Tone::Outline).align(Qt::AlignHCenter),
        text(std::move(message)).muted().centered(),
    }));
}

} // namespace dizur

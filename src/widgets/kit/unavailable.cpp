/*
 * Passes a control through in server mode, and otherwise stacks it, disabled, above its reason.
 */
#include "widgets/kit/unavailable.h"

#include "widgets/kit/label.h"
#include "widgets/kit/layout.h"

namespace dizur {

QString ui::needsServerMode()
{
    return u"Kräver serverläge"_s;
}

AnyView ui::serverOnly(bool isServer, const View& control)
{
    // Decided once, as the view is built: isServer is a plain bool, not a Condition.
    if (isServer)
        return view(control);
    const View reason = row().gap(4).of({
        icon(Icon::CloudOff).size(14).color(Tone::OnSurfaceVariant),
        caption(needsServerMode()),
    });
    return view(column().gap(2).of({view(control).unavailableWhen(true, needsServerMode()), reason}));
}

} // namespace dizur

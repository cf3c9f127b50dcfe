/*
 * Words a project's title and status for display and holds the choices for its status and type.
 * Labels are looked up in the status table.
 */
#include "models/projects/project.h"

#include "core/text.h"

namespace dizur {

QString Project::displayTitle() const
{
    return orElse(trim(title()), u"Projekt "_s + intText(id()));
}

QString Project::statusLabel() const
{
    // The first row doubles as the fallback label, so putting another status first changes what
    // unknown ones show.
    return labelOf(projectStatuses(), status()).value_or(projectStatuses().front().label);
}

Choices projectStatuses()
{
    static const Choice statuses[] = {
        {u"active"_s, u"Pågår"_s},
        {u"waiting_parts"_s, u"Väntar på delar"_s},
        {u"testing"_s, u"Test"_s},
        {u"paused"_s, u"Pausad"_s},
        {u"done"_s, u"Klar"_s},
    };
    return statuses;
}

Choices projectTypes()
{
    static const Choice types[] = {
        {u"repair"_s, u"Reparation / felsökning"_s},
        {u"build"_s, u"Byggprojekt"_s},
        {u"other"_s, u"Övrigt"_s},
    };
    return types;
}

} // namespace dizur

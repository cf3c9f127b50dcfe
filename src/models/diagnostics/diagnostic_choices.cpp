/*
 * Holds fixed lists that pair a code with its Swedish label. The arrays are static, so they
 * outlive the call that returns them.
 */
#include "models/diagnostics/diagnostic_choices.h"

#include "core/text.h"

namespace dizur {

Choices sessionStatuses()
{
    static const Choice choices[] = {
        {u"active"_s, u"Pågående"_s},
        {u"paused"_s, u"Pausad"_s},
        {u"completed"_s, u"Slutförd"_s},
        {u"archived"_s, u"Arkiverad"_s},
    };
    return choices;
}

Choices planStatuses()
{
    static const Choice choices[] = {
        {u"planned"_s, u"Planerad"_s},
        {u"active"_s, u"Pågående"_s},
        {u"completed"_s, u"Slutförd"_s},
    };
    return choices;
}

// MeasuringStep::markDone() writes the code "done" by itself, so that code must stay the same in
// both places.
Choices stepStatuses()
{
    static const Choice choices[] = {
        {u"planned"_s, u"Planerad"_s},
        {u"in_progress"_s, u"Pågår"_s},
        {u"done"_s, u"Klar"_s},
        {u"skipped"_s, u"Överhoppad"_s},
    };
    return choices;
}

Choices actionTypes()
{
    static const Choice choices[] = {
        {u"repair"_s, u"Reparation"_s},
        {u"inspection"_s, u"Inspektion"_s},
        {u"replacement"_s, u"Byte av komponent"_s},
        {u"other"_s, u"Övrigt"_s},
    };
    return choices;
}

} // namespace dizur

#include "models/projects/project.h"

#include "core/lists.h"
#include "core/text.h"

namespace dizur {

QString Project::displayTitle() const
{
    return orElse(trim(title()), u"Projekt "_s + intText(id()));
}

QString Project::statusLabel() const
{
    const auto known =
        firstWhere(projectStatuses(), [&](const ProjectChoice& choice) { return choice.key == status(); });
    return known.value_or(projectStatuses().front()).label;
}

std::span<const ProjectChoice> projectStatuses()
{
    static const ProjectChoice statuses[] = {
        {u"active"_s, u"Pågår"_s},
        {u"waiting_parts"_s, u"Väntar på delar"_s},
        {u"testing"_s, u"Test"_s},
        {u"paused"_s, u"Pausad"_s},
        {u"done"_s, u"Klar"_s},
    };
    return statuses;
}

std::span<const ProjectChoice> projectTypes()
{
    static const ProjectChoice types[] = {
        {u"repair"_s, u"Reparation / felsökning"_s},
        {u"build"_s, u"Byggprojekt"_s},
        {u"other"_s, u"Övrigt"_s},
    };
    return types;
}

} // namespace dizur

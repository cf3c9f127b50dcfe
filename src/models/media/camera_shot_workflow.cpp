/*
 * Holds at most one frozen photo until it is accepted or discarded. accept() takes the path out
 * through discard() and then appends it to the accepted.
 */
#include "models/media/camera_shot_workflow.h"

#include "core/error.h"

namespace dizur {

void CameraShotWorkflow::freeze(const QString& path)
{
    if (m_pending)
        throw Error::state(u"En fryst bild måste godkännas eller tas om först."_s);
    if (path.isEmpty())
        throw Error::argument(u"Bildsökvägen är tom."_s);
    m_pending = path;
}

QString CameraShotWorkflow::accept()
{
    const std::optional<QString> path = discard();
    if (!path)
        throw Error::state(u"Ingen fryst bild att godkänna."_s);
    m_accepted.append(*path);
    return *path;
}

std::optional<QString> CameraShotWorkflow::discard()
{
    // Returns the old path and empties the slot, which lets freeze() run again.
    return std::exchange(m_pending, std::nullopt);
}

} // namespace dizur

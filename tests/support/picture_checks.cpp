/*
 * Installs a callback that notes the size and thread of each picture check, for a test to ask
 * about later. Checks may come from several threads, so a mutex guards the list.
 */
#include "support/picture_checks.h"

#include "platform/images.h"

#include <QCoreApplication>
#include <QThread>

namespace dizur {

PictureChecks::PictureChecks()
{
    watchPictureChecks([this](qsizetype bytes) {
        const std::scoped_lock lock(m_mutex);
        m_checks.append({bytes, QThread::currentThread() == QCoreApplication::instance()->thread()});
    });
}

PictureChecks::~PictureChecks()
{
    // The callback holds this object's address, so it must be gone before the members are.
    watchPictureChecks({});
}

testing::AssertionResult PictureChecks::allOffTheUiThread()
{
    const std::scoped_lock lock(m_mutex);
    // Emptied whatever the outcome, so each call judges only new checks.
    const QList<Check> checks = std::exchange(m_checks, {});
    if (checks.isEmpty())
        return testing::AssertionFailure() << "no picture was checked";
    for (const Check& check : checks) {
        if (check.onUiThread)
            return testing::AssertionFailure()
                << "a picture of " << check.bytes << " bytes was checked on the UI thread";
    }
    return testing::AssertionSuccess();
}

} // namespace dizur

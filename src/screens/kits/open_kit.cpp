/*
 * Holds the state of one open kit: its place in the guide, the note being typed, its pictures and
 * its comparison with the stock. Progress goes to the store first and into memory only when that
 * has succeeded. The tasks keep the object alive through shared_from_this(), so another kit may be
 * selected while they wait.
 */
#include "screens/kits/open_kit.h"

#include "core/lists.h"
#include "platform/clock.h"
#include "platform/opener.h"

namespace dizur {

// Members are initialized in the order the class declares them: m_store and m_kit must stay ahead
// of m_steps, m_progress and m_parts, which read them. The parts start out uncompared.
OpenKit::OpenKit(TaskOwner& owner, const AppSettings& settings, BuildingKit kit, BusyFlag& busy)
    : m_owner(owner),
      m_busy(busy),
      m_settings(settings),
      m_store(settings),
      m_kit(std::move(kit)),
      m_steps(m_kit.steps()),
      m_progress(m_store.readProgress(m_kit)),
      m_parts(mapped(m_kit.bom(), [](const KitPart& part) { return ComparedPart{part}; }))
{
    if (!m_steps.isEmpty())
        note = m_progress.note(stepId());
}

qsizetype OpenKit::doneCount() const
{
    return std::ranges::count_if(m_steps, [this](const BuildStep& step) { return isDone(step); });
}

bool OpenKit::saveProgress(std::optional<bool> tick)
{
    if (m_busy || m_steps.isEmpty())
        return false;
    return write(m_progress.withStep(stepId(), tick, note, nowUtc()), u"Kunde inte spara byggsteget: "_s);
}

void OpenKit::jump(qsizetype index)
{
    // Saving comes before the index moves, because stepId() and `note` still belong to the step
    // being left. While busy the save is refused, and so is the jump.
    if (index < 0 || index >= m_steps.size() || !saveProgress())
        return;
    m_stepIndex = index;
    note = m_progress.note(stepId());
}

bool OpenKit::savePendingNote()
{
    if (!hasUnsavedNote())
        return true;
    // Unlike saveProgress(), this does not ask whether the library is busy: an import selects its
    // new kit while it holds the flag.
    return write(m_progress.withNote(stepId(), note), u"Anteckningen kunde inte sparas: "_s);
}

bool OpenKit::write(const KitProgress& progress, const QString& failurePrefix)
{
    try {
        m_store.writeProgress(m_kit, progress);
        m_progress = progress;
        return true;
    } catch (const Error& error) {
        m_owner.showMessage(failurePrefix + error.message());
        return false;
    }
}

Task<> OpenKit::loadPreviews()
{
    const auto self = shared_from_this();
    QStringList paths;
    for (const BuildStep& step : m_steps) {
        // Steps may share a picture, so each path is asked for once.
        if (const auto path = m_kit.previewPath(step); path && !paths.contains(*path))
            paths.append(*path);
    }
    QString failure;
    if (const auto previews = co_await orNothing(m_store.attachments(m_kit, paths), &failure))
        m_previews = *previews;
    m_previewsFailure = failure;
}

Task<> OpenKit::openAttachment(QString path)
{
    const auto self = shared_from_this();
    QString failurePrefix = u"Kunde inte visa bilagan: "_s;
    try {
        const QString copy = co_await m_store.extractForViewer(m_kit, path);
        // From here on the copy exists, so a failure concerns opening it and no longer reading the
        // archive.
        failurePrefix = u"Kunde inte öppna filen i Windows: "_s;
        Opener::get().openFile(copy);
    } catch (const Error& error) {
        m_owner.showMessage(failurePrefix + error.message());
    }
}

Task<> OpenKit::loadInventory()
{
    if (m_busy)
        co_return;
    const auto self = shared_from_this();
    const auto busy = m_busy.hold();
    try {
        const LabelledStock stock = co_await loadStockToCompare(m_settings);
        // Assigned only after both the loading and the comparing have succeeded, so a failure
        // leaves the former comparison and its label together.
        m_parts = co_await inBackground([&] { return compareWithStock(m_kit.bom(), stock.lots); });
        m_stockLabel = stock.label;
        m_comparedWithCopy = stock.isCopy;
        m_photos = std::make_shared<StockPhotos>(m_settings);
    } catch (const Error& error) {
        m_owner.showMessage(u"Lageravstämning kunde inte göras: "_s + error.message());
    }
}

Task<> OpenKit::reloadInventoryFromServer()
{
    if (m_comparedWithCopy)
        co_await loadInventory();
}

} // namespace dizur

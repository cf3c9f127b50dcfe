/*
 * Keeps each account's choices for the offline stock copy in the preferences, and hands work on
 * the copy itself to SnapshotFiles and downloadSnapshot(). prepare() goes through download(),
 * which checks the account, the switch, the sections and a shared flag before it starts. The
 * reading methods do not consult the switch, so switching off does not hide an existing copy. The
 * free functions turn a result into text for the user.
 */
#include "services/offline/offline_inventory_cache.h"

#include "core/text.h"
#include "platform/preferences.h"
#include "services/api/api_service.h"
#include "services/offline/snapshot_download.h"

namespace dizur {
namespace {

QString enabledKey(const AppSettings& settings)
{
    return u"dizur_inventory_offline_enabled_v1_"_s + settings.accountScope();
}

QString sectionsKey(const AppSettings& settings)
{
    return u"dizur_inventory_offline_sections_v1_"_s + settings.accountScope();
}

Task<InventorySyncResult> download(
    AppSettings settings, ApiService api, StockSections sections, DownloadOptions options)
{
    // Static, so one download excludes another even when they come from different cache objects or
    // accounts.
    static BusyFlag downloading;
    // An empty userId compares as less than 1, so it is refused here too, and the dereference
    // further down has a value.
    if (!settings.isServer() || settings.userId < 1)
        throw Error::state(u"Serverkonto krävs för lageroffline."_s);
    if (!OfflineInventoryCache(settings).isEnabled())
        throw Error::state(u"Aktivera Lager och inventering offline först."_s);
    if (sections.empty())
        throw Error::argument(u"Ogiltigt urval av lagerdelar."_s);
    if (downloading)
        throw Error::state(u"En lagerhämtning pågår redan."_s);
    // Nothing is awaited between the test and this line, so no other download on this thread can
    // slip in between. The hold lasts until the coroutine ends, also when it ends by an exception.
    const auto hold = downloading.hold();
    const SnapshotDownload job{api, *settings.userId, SnapshotFiles(settings), sections, options};
    co_return co_await downloadSnapshot(job);
}

} // namespace

QString setAsideNote(const InventorySyncResult& result)
{
    QStringList sentences;
    for (const QString& path : result.setAside)
        sentences.append(u"Den oläsbara lagerkopian sparades som %1."_s.arg(path));
    return sentences.join(u' ');
}

QString namedWarnings(const QStringList& warnings, qint64 count)
{
    constexpr qsizetype shown = 3;
    const QString named = warnings.mid(0, shown).join(u"; "_s);
    // `count` may be larger than the list: with 5 warnings and a count of 12, three are named and
    // the text ends in "och 9 till". With 2 of 2 nothing is added.
    const qint64 more = count - std::min(shown, warnings.size());
    return more > 0 ? named + u" och "_s + intText(more) + u" till"_s : named;
}

QString shortfallNote(const InventorySyncResult& result)
{
    // The warnings decide, not the failure counts. When both counts are 0 the sentence names no
    // images or datasheets, but still gives the warnings.
    if (result.warnings.isEmpty())
        return {};
    QStringList missing;
    if (result.imageFailures > 0)
        missing.append(intText(result.imageFailures) + (result.imageFailures == 1 ? u" bild"_s : u" bilder"_s));
    if (result.pdfFailures > 0)
        missing.append(intText(result.pdfFailures) + u" PDF-datablad"_s);
    const QString what = missing.isEmpty() ? QString() : u" – "_s + missing.join(u" och "_s) + u" kunde inte hämtas"_s;
    return sentence(
        u"Kopian är ofullständig"_s + what + u": "_s + namedWarnings(result.warnings, result.warnings.size()));
}

bool OfflineInventoryCache::isEnabled() const
{
    return Preferences::get().getBool(enabledKey(m_settings)).value_or(false);
}

void OfflineInventoryCache::setEnabled(bool enabled) const
{
    Preferences::get().set(enabledKey(m_settings), enabled, u"Kunde inte spara lageroffline-inställningen."_s);
}

StockSections OfflineInventoryCache::selectedSections() const
{
    const auto keys = Preferences::get().getStringList(sectionsKey(m_settings));
    // An account that has never chosen gets all sections.
    return keys ? sectionsFromKeys(*keys) : allStockSections();
}

void OfflineInventoryCache::setSelectedSections(const StockSections& sections) const
{
    if (sections.empty())
        throw Error::argument(u"Välj minst en av de fyra lagerdelarna."_s);
    Preferences::get().set(
        sectionsKey(m_settings), Json::arrayOf(sortedSectionKeys(sections)), u"Kunde inte spara valda lagerdelar."_s);
}

Task<std::optional<OfflineInventorySnapshot>> OfflineInventoryCache::read() const
{
    // The settings are copied into the task, as `this` may be gone before it runs.
    return inBackground([settings = m_settings] { return SnapshotFiles(settings).read(); });
}

Task<std::optional<Timestamp>> OfflineInventoryCache::syncedAt() const
{
    return inBackground([settings = m_settings] {
        const auto reach = SnapshotFiles(settings).reach();
        // No copy and a copy without a time both give nothing.
        return reach ? reach->syncedAt : std::nullopt;
    });
}

Task<std::optional<CopyReach>> OfflineInventoryCache::reach() const
{
    return inBackground([settings = m_settings] { return SnapshotFiles(settings).reach(); });
}

std::optional<QString> OfflineInventoryCache::imageFile(StockSection section, Id itemId, Id imageId) const
{
    return SnapshotFiles(m_settings).storedImage(section, itemId, imageId);
}

Task<InventorySyncResult> OfflineInventoryCache::prepare(
    const ApiService& api, const StockSections& sections, const DownloadOptions& options) const
{
    // download() takes its arguments by value, so the caller's references need not outlive this
    // call.
    return download(m_settings, api, sections, options);
}

} // namespace dizur

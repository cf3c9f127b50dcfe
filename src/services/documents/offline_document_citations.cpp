/*
 * Keeps one preference entry per account, project and message, holding the cited rows as JSON.
 * What save writes, load finds through the same key and passes through the same validator, so an
 * entry that fails a test counts as not stored.
 */
#include "services/documents/offline_document_citations.h"

#include "platform/preferences.h"
#include "services/documents/account_preference.h"
#include "services/documents/document_sync_preferences.h"

namespace dizur {
namespace {

constexpr qsizetype maxStoredLength = 131'072;

QString citationsKey(const AppSettings& settings, Id projectId, Id messageId)
{
    if (projectId < 1 || messageId < 1)
        throw Error::argument(u"Ogiltig projektidentitet"_s);
    return DocumentSyncPreferences::key(settings) + u"_citations_"_s + intText(projectId) + u'_' + intText(messageId);
}

} // namespace

void OfflineDocumentCitations::save(
    const AppSettings& settings, Id projectId, Id messageId, const Json& rows, const IsCurrent& isCurrent)
{
    const QString key = citationsKey(settings, projectId, messageId);
    // Validation comes before the question to isCurrent, so bad rows throw even when the save is
    // no longer wanted.
    const Json value = Json::object({{"version", 1}, {"project", projectId}, {"message", messageId},
        {"rows", Json::arrayOf(DocumentCitation::validate(rows))}});
    if (isCurrent())
        Preferences::get().set(key, value.encode(), u"Källor kunde inte sparas"_s);
}

std::optional<QList<DocumentCitation>> OfflineDocumentCitations::load(
    const AppSettings& settings, Id projectId, Id messageId)
{
    // Built outside the try, so that a bad id reaches the caller instead of looking like an empty
    // store.
    const QString key = citationsKey(settings, projectId, messageId);
    try {
        const Json stored = jsonPreference(key, maxStoredLength);
        // The ids are in the value as well as in the key, so an entry lying under the wrong key is
        // never shown for another message.
        if (stored["version"] != 1 || stored["project"] != projectId || stored["message"] != messageId)
            return std::nullopt;
        return DocumentCitation::validate(stored["rows"]);
    } catch (const Error&) {
        return std::nullopt;
    }
}

} // namespace dizur

/*
 * Derives display texts and a few decisions from identity replies and audit rows. The views keep
 * no results of their own: each call reads the underlying JSON again. Modes and the wording of
 * values come from the correction and review classes, so that these views agree with the
 * validation. Several accessors convert without checking, which is why the replies must be
 * validated first.
 */
#include "models/review/identity_records.h"

#include "core/lists.h"
#include "models/review/inventory_identity_correction.h"
#include "models/review/inventory_identity_review.h"
#include "models/review/reply_checks.h"

namespace dizur {

bool CorrectionPreview::isSingle() const
{
    // A preview without a mode reads as "split" and is therefore not single.
    return InventoryIdentityCorrection::mode(m_json) == u"single";
}

std::optional<QList<Id>> CorrectionPreview::verifiedImageIds(const JsonList& images) const
{
    // Two lists are kept: one in the order received, which is returned, and a sorted one for
    // comparison.
    const JsonList listed = mapped(images, [](const Json& image) { return image["id"]; });
    JsonList ascending = listed;
    sortBy(ascending, &Json::optInt);
    // The previewed ids have to be in ascending order to match. Images 9, 4, 7 against a preview
    // of 4, 7, 9 with a count of 3 pass, and come back as 9, 4, 7. The id check also has to
    // precede the conversion to integers below.
    if (!checks::isIdList(listed) || listed.size() != imageCount()
        || Json(ascending).texts() != m_json["image_ids"].texts())
        return std::nullopt;
    return mapped(listed, &Json::asInt);
}

QString IdentityRevision::title() const
{
    // What is neither an undo nor a split is titled as a correction in place.
    const QString kind = isUndo()   ? u"Ångring"_s
        : m_json["mode"] == "split" ? u"Individuell separation"_s
                                    : u"Individuell korrigering"_s;
    return kind + u" · revision "_s + intText(number());
}

QString IdentityRevision::effect() const
{
    const QString components =
        u"Komponent-ID "_s + m_json["source_component_id"].text() + u" → "_s + m_json["new_component_id"].text();
    return isUndo() ? components + u"\nÅngrar revision "_s + m_json["undone_audit_id"].text() : components;
}

QList<Id> IdentityHistory::imageIds() const
{
    return mapped(m_json["image_ids"].items(), &Json::asInt);
}

QString AuditRow::registeredValues() const
{
    return InventoryIdentityReview::valueText(m_json["original_registered_fields"]);
}

QString AuditRow::observedValues() const
{
    return InventoryIdentityReview::valueText(m_json["observed_fields"]);
}

QString AuditRow::evidenceNote() const
{
    const QString values = observedValues();
    const QString note = m_json["observation_note"].text();
    // The note is kept in both cases; what changes is whether unconfirmed readings stand before
    // it.
    return values.isEmpty() ? u"Inget avläst tekniskt värde. "_s + note
                            : u"Obekräftat avläsningsunderlag: "_s + values + u'\n' + note;
}

bool AuditStatus::canOpen() const
{
    return InventoryIdentityReview::canOpen(m_json["status"]);
}

QString AuditStatus::label() const
{
    static const QHash<QString, QString> labels{
        {u"pending"_s, u"Att granska"_s},
        {u"reviewed_current"_s, u"Korrigerad enligt revision"_s},
        {u"undone"_s, u"Ångrad – granska igen"_s},
        {u"changed"_s, u"Ny granskning krävs"_s},
        {u"missing_or_not_owned"_s, u"Saknas eller ej åtkomlig"_s},
    };
    // An unknown or empty status is shown as not verified.
    return labels.value(status(), u"Status ej verifierad"_s);
}

std::optional<Id> AuditStatus::thumbnailId() const
{
    // The condition covers both tests, so a lot that can neither be opened nor counts as corrected
    // shows no thumbnail.
    return canOpen() || isCorrected() ? m_json["image_ids"].at(0).optInt() : std::nullopt;
}

QString AuditStatus::currentLine() const
{
    // In other states there is no revision to quote, so the line stays empty.
    if (!isCorrected() && status() != u"undone")
        return {};
    return u"Nuvarande: "_s + InventoryIdentityReview::valueText(m_json["inventory"]) + u" · revision "_s
        + m_json["audit_id"].text();
}

} // namespace dizur

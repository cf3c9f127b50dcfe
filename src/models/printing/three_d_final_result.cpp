/*
 * Words the lines about references, and carries a final result from its record through the form to
 * JSON. A draft takes its start values from the result being edited, or from an empty one whose
 * getters supply the default statuses. toJson() does not call check(), so a caller that wants the
 * refusal has to call check() first.
 */
#include "models/printing/three_d_final_result.h"

#include "core/text.h"

namespace dizur {

QString referenceKindKey(ThreeDReferenceKind kind)
{
    using enum ThreeDReferenceKind;
    return kind == Photo ? u"photo"_s : kind == Print ? u"print"_s : u"file"_s;
}

ThreeDReferenceKind ThreeDReference::kind() const
{
    using enum ThreeDReferenceKind;
    const QString key = m_json["kind"].text();
    return key == referenceKindKey(Photo) ? Photo : key == referenceKindKey(Print) ? Print : File;
}

QString ThreeDReference::details() const
{
    QString line = shown("part_name") + u" · "_s + shown("revision_label");
    if (kind() == ThreeDReferenceKind::Print) {
        line += u" · utskriftsstatus: "_s + shown("print_result");
        if (m_json["test_outcomes"].size() > 0)
            line += u" · prov bifogade"_s;
    }
    return line;
}

ThreeDFinalResultDraft::ThreeDFinalResultDraft(std::optional<ThreeDFinalResult> edited, QString name)
    : existing(std::move(edited)), offeredName(std::move(name))
{
    // Reads the members, because both parameters have been moved from by now.
    const ThreeDFinalResult start = existing.value_or(ThreeDFinalResult());
    title = start.title(offeredName);
    summary = start.summary();
    assemblyNotes = start.assemblyNotes();
    mechanicalStatus = start.mechanicalStatus();
    safetyStatus = start.safetyStatus();
    safetyNote = start.safetyNote();
}

Json ThreeDFinalResultDraft::unassessed(const QString& title)
{
    // The empty record supplies the statuses through its getters, so they stay equal to those a
    // new draft starts with.
    const ThreeDFinalResult blank;
    return Json::object(
        {{"title", title}, {"mechanical_status", blank.mechanicalStatus()}, {"safety_status", blank.safetyStatus()}});
}

bool ThreeDFinalResultDraft::lacksSafetyNote() const
{
    // Blanks at the ends do not count: 14 characters between two spaces are too few, and 15 are
    // enough. Other statuses need no note.
    return safetyStatus == u"verifierad_med_underlag" && trim(safetyNote).size() < 15;
}

void ThreeDFinalResultDraft::check() const
{
    if (lacksSafetyNote())
        throw Error::argument(u"Ange tillräckligt säkerhetsunderlag för den valda statusen."_s);
}

Json ThreeDFinalResultDraft::toJson() const
{
    const Json body = Json::object({
        {"title", nonBlank(title).value_or(offeredName)},
        {"summary", trim(summary)},
        {"assembly_notes", trim(assemblyNotes)},
        {"mechanical_status", mechanicalStatus},
        {"safety_status", safetyStatus},
        {"safety_note", trim(safetyNote)},
    });
    // Only an edit carries this, with the time from the record that the draft began from, whatever
    // has been typed since.
    return existing ? body.with("expected_updated_at", (*existing)["updated_at"]) : body;
}

} // namespace dizur

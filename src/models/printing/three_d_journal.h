#pragma once

#include "models/printing/three_d_origin.h"
#include "models/printing/three_d_project.h"

namespace dizur {

/// A journal entry that a user wrote.
class ThreeDNote : public ThreeDRecord {
public:
    using ThreeDRecord::ThreeDRecord;

    QString title() const { return m_json["title"].text(); }
    QString text() const { return m_json["text"].text(); }
    QString kind() const { return m_json["kind"].text(u"anteckning"_s); }
    QString occurredOn() const { return m_json["occurred_on"].text(); }
    std::optional<Id> revisionId() const { return m_json["revision_id"].optTruncated(); }
};

/// An entry, as it is typed.
struct ThreeDNoteDraft {
    explicit ThreeDNoteDraft(std::optional<ThreeDNote> existing);

    /// Throws when the title or the text is blank, or when the date is given and is no calendar day.
    void check() const;
    /// What the date field says beneath it: empty while the date is blank or a calendar day.
    QString dateRefusal() const;
    Json toJson() const;

    std::optional<ThreeDNote> existing;
    QString title;
    QString text;
    QString kind;
    QString occurredOn;
    std::optional<Id> revisionId;
};

/// A line of the work journal: a note, or something that the project's record tells of.
struct ThreeDEvent {
    enum class Type { Revision, Print, Test, Note };

    static ThreeDEvent of(const ThreeDRevision& revision, const ThreeDOrigin& origin);
    static ThreeDEvent of(const ThreeDPrint& print, const ThreeDOrigin& origin);
    static ThreeDEvent of(const ThreeDTest& test, const ThreeDOrigin& origin);
    static ThreeDEvent of(const ThreeDNote& note);

    Type type = Type::Note;
    QString title;
    QString context;
    QString detail;
    QString createdAt;
    ThreeDCreated created;
    std::optional<Timestamp> date; ///< when it happened if that is known, else when it was registered
    QString searchText;
    std::variant<ThreeDOrigin, ThreeDNote> source;

    bool operator==(const ThreeDEvent&) const = default;
};

/// The latest first.
QList<ThreeDEvent> inJournalOrder(const QList<ThreeDEvent>& events);

} // namespace dizur

#pragma once

#include "models/documents/technical_document.h"

namespace dizur {

/// Makes a member of a group its current revision, or adds a document to the group.
struct RevisionChoice {
    enum class Action { Select, Add };

    Action action;
    TechnicalDocument target;

    QString actionKey() const { return action == Action::Add ? u"add"_s : u"select"_s; }
};

/// The documents that are versions of one publication, of which one is current.
class RevisionGroup : public Record {
public:
    static constexpr qint64 maxSnapshotBytes = 4 * 1024 * 1024;

    /// The server's group as a change needs it. Throws unless it holds the document and its current member.
    static RevisionGroup forEditing(const Json& answer, Id documentId);

    /// The part of a group that is kept offline with `version`. Throws a format error.
    static RevisionGroup snapshot(const Json& answer, const DocumentVersion& version);

    QList<TechnicalDocument> members() const { return records<TechnicalDocument>(m_json["items"].items()); }
    bool isActive(const TechnicalDocument& member) const { return member["id"] == activeId(); }
    QString token() const { return m_json["revision_token"].asString(); }

    /// Those of `documents` that can be added.
    QList<TechnicalDocument> candidatesAmong(const QList<TechnicalDocument>& documents) const;

    /// Whether `reply` is this group after exactly that change.
    bool isChangedIn(const Json& reply, const RevisionChoice& change) const;

private:
    using Record::Record;

    const Json& activeId() const { return m_json["active_document_id"]; }
    bool holds(const Json& id) const;
    bool holds(const DocumentVersion& version) const;
};

} // namespace dizur

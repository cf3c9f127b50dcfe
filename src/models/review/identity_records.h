#pragma once

#include "core/json.h"

// Views of the identity replies and of an audit's rows, for use once they have been validated.
namespace dizur {

/// What a correction and an undo say about the lot before they are sent.
class IdentityPreview : public Record {
public:
    using Record::Record;

    bool isEligible() const { return m_json["eligible"].isTrue(); }
    QStringList blockers() const { return m_json["blockers"].texts(); }
    QString quantityText() const { return m_json["quantity"].text(); }
    QString locationText() const { return m_json["location"].text(u"—"_s); }
};

class CorrectionPreview : public IdentityPreview {
public:
    using IdentityPreview::IdentityPreview;

    /// Whether the lot keeps its component, which it shares with no other.
    bool isSingle() const;
    QStringList sharedLotIds() const { return m_json["shared_lot_ids"].texts(); }
    qint64 imageCount() const { return m_json["image_count"].asInt(); }
    std::optional<Id> firstImageId() const { return m_json["image_ids"].at(0).optInt(); }
    qint64 transactionCount() const { return m_json["transaction_count"].asInt(); }
    const Json& registered(const QString& key) const { return m_json["metadata"][key]; }

    /// The ids of the image records in their order, or nothing unless they are just the images that were previewed.
    std::optional<QList<Id>> verifiedImageIds(const JsonList& images) const;
};

class UndoPreview : public IdentityPreview {
public:
    using IdentityPreview::IdentityPreview;

    const Json& current() const { return m_json["current_metadata"]; }
    const Json& restored() const { return m_json["restore_metadata"]; }
};

class IdentityRevision : public Record {
public:
    using Record::Record;

    Id number() const { return m_json["audit_id"].asInt(); }
    bool isUndo() const { return m_json["mode"] == "undo"; }
    QString title() const;
    QString subtitle() const { return m_json["created_at"].text() + u" · "_s + m_json["reason"].text(); }
    /// The components it went between, and for an undo the revision that it took back.
    QString effect() const;
    const Json& before() const { return m_json["before_metadata"]; }
    const Json& after() const { return m_json["after_metadata"]; }
};

class IdentityHistory : public Record {
public:
    using Record::Record;

    /// Newest first.
    QList<IdentityRevision> revisions() const { return records<IdentityRevision>(m_json["entries"].items()); }
    QList<Id> imageIds() const;
};

/// A lot as an audit found it.
class AuditRow : public Record {
public:
    using Record::Record;

    Id lotId() const { return m_json["lot_id"].asInt(); }
    QString location() const { return m_json["location"].text(u"Utan plats"_s); }
    QString quantityText() const { return m_json["quantity"].text(); }
    QString registeredValues() const;
    QString observedValues() const;
    /// What the audit saw, for whoever corrects the lot.
    QString evidenceNote() const;
};

/// What the server says of an audited lot today. An empty one has not been verified.
class AuditStatus : public Record {
public:
    using Record::Record;

    QString status() const { return m_json["status"].text(); }
    bool isCorrected() const { return m_json["status"] == "reviewed_current"; }
    bool canOpen() const;
    QString label() const;
    QString lotName() const { return m_json["inventory"]["name"].text(u"Komponent"_s); }
    std::optional<Id> thumbnailId() const;
    /// Empty unless a correction or an undo has set the lot's values.
    QString currentLine() const;
};

} // namespace dizur

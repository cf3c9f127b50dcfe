#pragma once

#include "models/printing/three_d_record.h"

namespace dizur {

enum class ThreeDReferenceKind { File, Photo, Print };

/// "file", "photo" or "print".
QString referenceKindKey(ThreeDReferenceKind kind);

/// A file, a photo or a print that the user has linked to a final result.
class ThreeDReference : public ThreeDRecord {
public:
    using ThreeDRecord::ThreeDRecord;

    /// An unknown kind counts as a file.
    ThreeDReferenceKind kind() const;
    Id sourceId() const { return idFrom("source_id"); }
    Id revisionId() const { return idFrom("revision_id"); }
    QString sourceName() const { return m_json["source_name"].text(); }
    ThreeDImage image() const { return imageFrom("source_id", "size_bytes", "sha256"); }
    /// Its part and revision, and for a print its status.
    QString details() const;
};

/// One variant of the finished product.
class ThreeDFinalResult : public ThreeDRecord {
public:
    using ThreeDRecord::ThreeDRecord;

    QString title(const QString& whenAbsent = {}) const { return m_json["title"].text(whenAbsent); }
    QString summary() const { return m_json["summary"].text(); }
    QString assemblyNotes() const { return m_json["assembly_notes"].text(); }
    QString safetyNote() const { return m_json["safety_note"].text(); }
    QString mechanicalStatus() const { return m_json["mechanical_status"].text(u"ej_bedomd"_s); }
    QString safetyStatus() const { return m_json["safety_status"].text(u"ej_verifierad"_s); }
    QList<ThreeDReference> references() const { return list<ThreeDReference>("references"); }
};

/// A final result, as it is typed.
struct ThreeDFinalResultDraft {
    ThreeDFinalResultDraft(std::optional<ThreeDFinalResult> existing, QString offeredName);

    /// What is sent for a final result that has nothing but a name.
    static Json unassessed(const QString& title);

    /// Whether safety is said to be verified with less than 15 characters of evidence.
    bool lacksSafetyNote() const;
    /// Throws when lacksSafetyNote().
    void check() const;
    Json toJson() const;

    std::optional<ThreeDFinalResult> existing;
    QString offeredName; ///< used when the title is left blank
    QString title;
    QString summary;
    QString assemblyNotes;
    QString mechanicalStatus;
    QString safetyStatus;
    QString safetyNote;
};

} // namespace dizur

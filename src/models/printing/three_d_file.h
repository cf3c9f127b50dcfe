#pragma once

#include "models/printing/three_d_record.h"

namespace dizur {

/// In display order.
enum class ThreeDFileGroup { Images, PrintFiles, Cad, Code, Documents, Other };

ThreeDFileGroup fileGroup(const QString& name);
QString fileGroupName(ThreeDFileGroup group);

/// An attachment of a revision.
class ThreeDFile : public ThreeDRecord {
public:
    using ThreeDRecord::ThreeDRecord;

    QString name() const { return m_json["original_name"].text(); }
    QString sha256() const { return m_json["sha256"].text(); }
    QString sourceNote() const { return m_json["source_note"].text(); }
    ThreeDFileGroup group() const { return fileGroup(name()); }
    ThreeDImage image() const { return imageFrom("id", "size_bytes", "sha256"); }

    /// "1024 byte · SHA-256 0123456789ab…"
    QString sizeAndDigest() const;
    /// The name to propose when it is saved. It never leads to another folder.
    QString saveName() const;
};

} // namespace dizur

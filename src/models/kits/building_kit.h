#pragma once

#include "core/json.h"

namespace dizur {

/// A row of a kit's component list.
class KitPart : public Record {
public:
    using Record::Record;

    QString name() const { return m_json["name"].text(); }
    qint64 quantity() const { return m_json["qty"].optTruncated().value_or(1); }
    /// The designators on the board.
    QString ref() const { return m_json["ref"].text(); }
    QString notes() const { return m_json["notes"].text(); }
};

class KitAttachment : public Record {
public:
    using Record::Record;

    QString path() const { return m_json["path"].text(); }
    QString sha256() const { return m_json["sha256"].text(); }
    QString role() const { return m_json["role"].text(); }
};

class BuildStep : public Record {
public:
    using Record::Record;

    QString id() const { return m_json["id"].text(); }
    QString title() const { return m_json["title"].text(); }
    QString instruction() const { return m_json["instruction"].text(); }
    /// What the builder confirms with the tick.
    QString check() const { return m_json["check"].text(); }
    QString phase() const { return m_json["phase"].text(); }
    bool isCritical() const { return m_json["critical"].isTrue(); }

    bool hasDiagram() const { return !m_json["diagram"].isNull(); }
    QString diagram() const { return m_json["diagram"].text(); }
    /// The drawing's attachment.
    QString diagramPath() const;
};

/// A kit whose archive has been verified.
struct BuildingKit {
    /// The SHA-256 of the archive, not the manifest's own `id`.
    QString id;
    QString file;
    Json manifest;

    QString title() const;
    QString description() const { return manifest["description"].text(); }
    QString board() const;
    bool offlineComplete() const { return manifest["offline_complete"].isTrue(); }
    QList<KitPart> bom() const { return records<KitPart>(manifest["bom"].objects()); }
    QList<KitAttachment> attachments() const { return records<KitAttachment>(manifest["attachments"].objects()); }
    QList<BuildStep> steps() const { return records<BuildStep>(manifest["build_steps"].objects()); }

    bool hasAttachment(const QString& path) const;
    /// Where an attachment is copied for viewing, below the kit's own folder: its file name, and where an earlier
    /// attachment's name would be the same file on some system, in a folder named after its place in the list.
    QString viewerName(const QString& path) const;
    /// The attachment that shows a step's drawing: the drawing itself, or the PNG beside an SVG.
    std::optional<QString> previewPath(const BuildStep& step) const;

    bool operator==(const BuildingKit& other) const { return id == other.id; }
};

/// A kit in the server's library.
class ServerKit : public Record {
public:
    using Record::Record;

    QString id() const { return m_json["sha256"].text(); }
    QString title() const;
};

} // namespace dizur

#pragma once

#include "models/printing/three_d_project.h"

namespace dizur {

class ThreeDPackagePart : public Record {
public:
    using Record::Record;

    QString key() const { return m_json["key"].text(); }
    QString name() const { return m_json["name"].text(); }
    /// Its revisions and its number of files.
    QString details() const;
};

/// What the server found in a hand-over package. Nothing of it is stored yet.
class ThreeDPackagePreview : public Record {
public:
    using Record::Record;

    const Json& token() const { return m_json["token"]; }
    ThreeDProject project() const { return ThreeDProject(m_json["project"]); }
    QList<ThreeDPackagePart> parts() const { return records<ThreeDPackagePart>(m_json["parts"].objects()); }
    QStringList warnings() const { return m_json["warnings"].texts(); }
    QString countsText() const;
};

/// What the user wants of a package.
struct ThreeDImportChoice {
    static constexpr Id newProject = 0;

    Id targetId = newProject;
    QStringList partKeys; ///< in the order in which they were ticked
    bool files = true;
    bool prints = true;
    bool tests = true;
    bool lessons = true;
    bool measurements = true;

    void select(const QString& partKey, bool selected);
    Json toJson(const ThreeDPackagePreview& preview) const;
};

} // namespace dizur

#pragma once

#include "core/task.h"
#include "platform/service.h"

#include "core/error.h"

#include <QStringList>

#include <limits>
#include <optional>

namespace dizur {

struct PickRequest {
    enum class Kind { File, Files, SaveFile, Folder };

    Kind kind;
    QString title;
    QStringList extensions;
    QString suggestedName;
};

/// Pictures picked together, in the order in which they were picked.
struct PickedPictures {
    /// None in the place of a picture that was refused.
    QList<std::optional<QString>> paths;
    /// Names each refused picture, and why it was refused.
    std::optional<Error> refusal;
};

/// The system's file dialogs. Each gives nothing when the user cancels. An empty title is a standard one; extensions
/// are written without the point, and none means any file.
class Pickers : public Service<Pickers> {
public:
    static Pickers& system();

    /// Refuses, naming it, a file that cannot be read, is empty, or does not start as a ZIP or PDF file does when that
    /// is the one extension asked for.
    Task<std::optional<QString>> pickFile(QString title = {}, QStringList extensions = {});
    /// Refuses, naming it, a file that no decoder reads, that is cut short, or that is larger than a camera's photo.
    Task<std::optional<QString>> pickImage(QString title = {});
    /// Looks at the first `atMost` of those picked, and leaves out the rest. Each is refused as pickImage() refuses
    /// one, and the others are kept in their places.
    Task<PickedPictures> pickImages(qsizetype atMost = std::numeric_limits<qsizetype>::max());
    Task<QStringList> pickFiles(QString title = {}, QStringList extensions = {});
    Task<std::optional<QString>> pickFolder(QString title = {});
    /// Only chooses the path; the user has agreed to replace a file that is there.
    Task<std::optional<QString>> pickSavePath(QString title, QString suggestedName, QStringList extensions = {});
    /// Chooses a path, writes the bytes there safely and gives the path.
    Task<std::optional<QString>> saveFile(
        QString title, QString suggestedName, QByteArray bytes, QStringList extensions = {});

protected:
    virtual Task<QStringList> pick(PickRequest request) = 0;

private:
    Task<std::optional<QString>> pickOne(PickRequest request);
};

} // namespace dizur

#include "platform/pickers.h"

#include "core/files.h"
#include "core/lists.h"
#include "core/text.h"
#include "platform/folders.h"
#include "platform/images.h"

#include <QApplication>
#include <QFileDialog>

namespace dizur {
namespace {

/// The names of the pictures that cannot be taken in, by why.
struct RefusedPictures {
    /// Such as an empty photo or one cut short.
    QStringList unreadable;
    QStringList oversized;
    /// Of the last of them.
    QString dimensions;
    /// JPEGs of more scans than any camera writes.
    QStringList overscanned;
    /// Of the last of them.
    int scans = 0;
    /// Of all of them, in the list looked at.
    QList<qsizetype> positions;
};

RefusedPictures refusedPictures(const QStringList& paths)
{
    RefusedPictures refused;
    for (qsizetype position = 0; position < paths.size(); ++position) {
        const QString& path = paths[position];
        try {
            requireUsablePicture(readFile(path));
            continue;
        } catch (const OversizedPicture& error) {
            refused.oversized.append(baseName(path));
            refused.dimensions = error.dimensions;
        } catch (const TooManyScans& error) {
            refused.overscanned.append(baseName(path));
            refused.scans = error.scans;
        } catch (const Error&) {
            refused.unreadable.append(baseName(path));
        }
        refused.positions.append(position);
    }
    return refused;
}

/// A picture is refused where it enters, since once stored it would fail, or show grey where it was cut, in every
/// view and report that shows it.
std::optional<Error> refusalOf(const RefusedPictures& refused)
{
    QStringList sentences;
    if (refused.unreadable.size() == 1)
        sentences.append(u"Filen "_s + refused.unreadable.first() + u" kan inte läsas som bild och lades inte till."_s);
    else if (!refused.unreadable.isEmpty())
        sentences.append(
            u"Filerna "_s + refused.unreadable.join(u", "_s) + u" kan inte läsas som bilder och lades inte till."_s);
    if (refused.oversized.size() == 1)
        sentences.append(u"Filen "_s + refused.oversized.first() + u" är "_s + refused.dimensions
            + u" bildpunkter, större än ett foto från en kamera, och lades inte till."_s);
    else if (!refused.oversized.isEmpty())
        sentences.append(u"Filerna "_s + refused.oversized.join(u", "_s)
            + u" är större än foton från en kamera och lades inte till."_s);
    if (refused.overscanned.size() == 1)
        sentences.append(u"Filen "_s + refused.overscanned.first() + u" är en JPEG i "_s
            + QString::number(refused.scans)
            + u" svep, fler än någon kamera eller något bildprogram skriver, och lades inte till."_s);
    else if (!refused.overscanned.isEmpty())
        sentences.append(u"Filerna "_s + refused.overscanned.join(u", "_s)
            + u" är JPEG-bilder i fler svep än någon kamera eller något bildprogram skriver och lades inte till."_s);
    if (sentences.isEmpty())
        return std::nullopt;
    return Error::format(sentences.join(u' '));
}

const QStringList imageExtensions{"jpg", "jpeg", "png", "webp", "bmp", "gif"};

/// What a file asked for by one of these extensions must start with. The first bytes tell a renamed file from one of
/// the kind; whether the rest is whole is for the file's reader to find out.
struct Signature {
    QString extension;
    QByteArray start;
    QString kind;
};
const QList<Signature> signatures{{u"zip"_s, "PK", u"ZIP-fil"_s}, {u"pdf"_s, "%PDF-", u"PDF-fil"_s}};

/// Why the file cannot be used, if it cannot: it is gone or unreadable, empty, or not of the one kind asked for.
std::optional<QString> unusableBecause(const QString& path, const QStringList& extensions)
{
    QByteArray start;
    try {
        start = readFileStart(path, 16);
    } catch (const Error&) {
        return u"kan inte öppnas"_s;
    }
    if (start.isEmpty())
        return u"är tom"_s;
    for (const Signature& signature : signatures) {
        if (extensions == QStringList{signature.extension} && !start.startsWith(signature.start))
            return u"är ingen "_s + signature.kind;
    }
    return std::nullopt;
}

/// A file is refused where it enters, so that nothing is stored, sent or imported that every later reader would fail.
Task<> refuseUnusableFile(QString path, QStringList extensions)
{
    if (const auto reason = co_await inBackground([&] { return unusableBecause(path, extensions); }))
        throw Error::fileSystem(u"Filen "_s + baseName(path) + u' ' + *reason + u" och användes inte."_s, {});
}

using Kind = PickRequest::Kind;

void configure(QFileDialog& dialog, const PickRequest& request)
{
    switch (request.kind) {
    case Kind::File: dialog.setFileMode(QFileDialog::ExistingFile); break;
    case Kind::Files: dialog.setFileMode(QFileDialog::ExistingFiles); break;
    case Kind::Folder:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    case Kind::SaveFile:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(request.extensions.value(0, extension(request.suggestedName)));
        dialog.selectFile(request.suggestedName);
        break;
    }
    if (!request.extensions.isEmpty())
        dialog.setNameFilter(u"Filer (*."_s + request.extensions.join(u" *."_s) + u')');
}

class SystemPickers : public Pickers {
protected:
    Task<QStringList> pick(PickRequest request) override
    {
        const Completer<QStringList> chosen;
        const QString title = orElse(request.title, request.kind == Kind::Folder ? u"Välj mapp"_s : u"Välj fil"_s);
        auto* dialog =
            new QFileDialog(QApplication::activeWindow(), title, orElse(m_lastFolder, Folders::get().documents()));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        configure(*dialog, request);
        QObject::connect(dialog, &QDialog::accepted, [dialog, chosen] { chosen.complete(dialog->selectedFiles()); });
        QObject::connect(dialog, &QDialog::rejected, [chosen] { chosen.complete(); });
        QObject::connect(dialog, &QObject::destroyed, [chosen] { chosen.complete(); });
        dialog->open();
        const QStringList paths = mapped(co_await chosen.wait(), normalizePath);
        if (!paths.isEmpty())
            m_lastFolder = parentPath(paths.first());
        co_return paths;
    }

private:
    QString m_lastFolder;
};

} // namespace

Pickers& Pickers::system()
{
    static SystemPickers pickers;
    return pickers;
}

Task<std::optional<QString>> Pickers::pickFile(QString title, QStringList extensions)
{
    std::optional<QString> path = co_await pickOne({Kind::File, title, extensions});
    if (path)
        co_await refuseUnusableFile(*path, extensions);
    co_return path;
}

Task<std::optional<QString>> Pickers::pickImage(QString title)
{
    std::optional<QString> path = co_await pickOne({Kind::File, orElse(title, u"Välj bild"_s), imageExtensions});
    if (!path)
        co_return path;
    if (const auto refusal = refusalOf(co_await inBackground([&] { return refusedPictures({*path}); })))
        throw *refusal;
    co_return path;
}

Task<PickedPictures> Pickers::pickImages(qsizetype atMost)
{
    QStringList paths = co_await pickFiles(u"Välj bilder"_s, imageExtensions);
    paths = paths.first(std::min(paths.size(), atMost));
    const RefusedPictures refused = co_await inBackground([&] { return refusedPictures(paths); });
    PickedPictures picked{.refusal = refusalOf(refused)};
    for (qsizetype position = 0; position < paths.size(); ++position) {
        const bool usable = !refused.positions.contains(position);
        picked.paths.append(usable ? std::optional(paths[position]) : std::nullopt);
    }
    co_return picked;
}

Task<QStringList> Pickers::pickFiles(QString title, QStringList extensions)
{
    return pick({Kind::Files, title, extensions});
}

Task<std::optional<QString>> Pickers::pickFolder(QString title)
{
    return pickOne({Kind::Folder, title});
}

Task<std::optional<QString>> Pickers::pickSavePath(QString title, QString suggestedName, QStringList extensions)
{
    return pickOne({Kind::SaveFile, orElse(title, u"Spara fil"_s), extensions, suggestedName});
}

Task<std::optional<QString>> Pickers::saveFile(
    QString title, QString suggestedName, QByteArray bytes, QStringList extensions)
{
    const std::optional<QString> path = co_await pickSavePath(title, suggestedName, extensions);
    // The folder is the user's, so the temporary name must be one that none of their files has.
    if (path)
        co_await inBackground([&] { writeFileSafely(*path, bytes, {.temporarySuffix = u".dizur-part"_s}); });
    co_return path;
}

Task<std::optional<QString>> Pickers::pickOne(PickRequest request)
{
    const QStringList paths = co_await pick(request);
    co_return paths.isEmpty() ? std::nullopt : std::optional(paths.first());
}

} // namespace dizur

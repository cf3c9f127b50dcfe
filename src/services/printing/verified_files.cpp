#include "services/printing/verified_files.h"

#include "core/sha256.h"
#include "platform/pickers.h"

namespace dizur {
namespace {

Task<> requireDigest(QByteArray bytes, QString expected, QString mismatch)
{
    if (co_await inBackground([&] { return sha256(bytes); }) != expected)
        throw Error::format(mismatch);
}

} // namespace

Task<QByteArray> fetchVerifiedImage(PrintingApi api, ThreeDImage image)
{
    // Without a digest, the stated size is all that tells a picture whose server closed half-way from a whole one.
    const bool sizeOnly = image.sha256.isEmpty() && image.size > 0;
    const QByteArray bytes = co_await api.threeDDownloadFile(
        image.fileId, sizeOnly ? std::optional(image.size) : std::nullopt, maxThreeDPreviewBytes);
    if (bytes.size() > maxThreeDPreviewBytes)
        throw Error::format(u"Bildfil för stor för miniatyrvisning"_s);
    if (!image.sha256.isEmpty())
        co_await requireDigest(bytes, image.sha256, u"Bildens SHA-256 avviker"_s);
    co_return bytes;
}

Task<> uploadVerifiedFile(PrintingApi api, Id revision, QString path)
{
    const QString sent = co_await inBackground([&] { return sha256OfFile(path); });
    const Json stored = co_await api.threeDUploadFile(revision, path);
    // A server that names no digest is taken at its word; one that names another has stored another file, or this one
    // cut short on the way.
    if (stored["sha256"].isString() && stored["sha256"].asString() != sent)
        throw Error::unclearReceipt(u"Servern returnerade fel kontrollsumma."_s);
}

Task<bool> saveVerifiedFile(TaskOwner& owner, PrintingApi api, ThreeDFile file, VerifiedSaveTexts texts)
{
    const QByteArray bytes = co_await api.threeDDownloadFile(file.id());
    co_await requireDigest(bytes, file.sha256(), texts.mismatch);
    if (!owner.isShown())
        co_return false;
    co_return (co_await Pickers::get().saveFile(texts.dialogTitle, file.saveName(), bytes)).has_value();
}

} // namespace dizur

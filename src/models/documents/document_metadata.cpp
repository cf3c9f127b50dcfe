/*
 * Carries document metadata from an editing draft to a confirmed reply, and prepares the title of
 * a picked file. A metadata draft is filled from a document, judged by isValid() and turned into
 * JSON by metadata(). confirmsMetadata() then compares the reply with that same JSON. metadata()
 * does not check anything itself, so isValid() has to be asked first.
 */
#include "models/documents/document_metadata.h"

#include "core/text.h"
#include "models/documents/document_types.h"

namespace dizur {
namespace {

bool isAcceptable(const DocumentMetadataDraft::Field& field)
{
    // Tabs and line breaks are control characters too, so a text with several lines is refused.
    const auto isControl = [](QChar character) { return character < u' ' || character == u'\x7f'; };
    return field.text.size() <= field.maxLength && std::ranges::none_of(field.text, isControl);
}

} // namespace

DocumentMetadataDraft::DocumentMetadataDraft(const TechnicalDocument& document)
    : fields{
          {u"title"_s, u"Dokumentnamn"_s, maxDocumentTitleLength, document.title()},
          {u"manufacturer"_s, u"Tillverkare"_s, 200, document.manufacturer()},
          {u"model"_s, u"Modell"_s, 200, document.model()},
          {u"language"_s, u"Språk"_s, 40, document.language()},
          {u"revision"_s, u"Revision"_s, 100, document.revision()},
      },
      type(isDocumentType(document.type()) ? document.type() : QString())
{
}

bool DocumentMetadataDraft::isValid() const
{
    // The title is found by its place, so it must stay first in the constructor's list. Lengths
    // are measured before trimming.
    return !isBlank(fields.first().text) && isDocumentType(type) && std::ranges::all_of(fields, isAcceptable);
}

Json DocumentMetadataDraft::metadata() const
{
    Json result = Json::object({{"document_type", type}});
    for (const Field& field : fields)
        result.set(field.key, nonBlank(field.text));
    return result;
}

bool confirmsMetadata(const TechnicalDocument& reply, const TechnicalDocument& document, const Json& metadata)
{
    // Only the keys that were sent are compared; the reply may hold others.
    return reply.is(document.version()) && reply.hasMetadataToken()
        && std::ranges::all_of(
            metadata.members(), [&](const JsonMember& sent) { return reply[sent.key] == sent.value; });
}

DocumentImportDraft::DocumentImportDraft(const QString& filePath)
    : path(filePath), fileName(QFileInfo(filePath).fileName()), title(fileName)
{
    // Only one ending is removed: "pump.pdf.PDF" gives "pump.pdf".
    if (title.endsWith(u".pdf", Qt::CaseInsensitive))
        title.chop(4);
}

bool DocumentImportDraft::hasValidTitle() const
{
    const qsizetype length = trim(title).size();
    return length >= 1 && length <= maxDocumentTitleLength;
}

} // namespace dizur

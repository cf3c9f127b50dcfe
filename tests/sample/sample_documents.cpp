// The document library. It has no tables: a test that needs its state puts a FakeDocumentLibrary of its own on top.

#include "sample/sample_workshop.h"
#include "support/fake_document_library.h"

namespace dizur {

QByteArray blankPdf(const QString& title)
{
    return "%PDF-1.4\n% " + title.toUtf8()
        + "\n1 0 obj <</Type/Catalog/Pages 2 0 R>> endobj\n2 0 obj <</Type/Pages/Kids[3 0 R]/Count 1>> endobj\n"
          "3 0 obj <</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]>> endobj\ntrailer <</Root 1 0 R>>\n%%EOF\n";
}

namespace {

FakeDocumentLibrary& serveLibrary(SampleWorkshop& workshop)
{
    const auto library = std::make_shared<FakeDocumentLibrary>(workshop, SampleWorkshop::ownerId);
    // This route owns the library, which therefore lives as long as the workshop.
    workshop.on(library->route("GET", "/legacy-preview"),
        [library](const ServerRequest&) { return Json::object({{"datasheet_ids", Json::array()}}); });
    return *library;
}

void addRoutes(SampleWorkshop& workshop)
{
    serveLibrary(workshop);
}

void addData(SampleWorkshop& workshop)
{
    FakeDocumentLibrary& library = serveLibrary(workshop);
    const auto add = [&](const QString& title, const QString& type, const QString& text) {
        library.add(title, {text}, type, blankPdf(title));
    };
    add(u"Oscilloskop OS-200"_s, u"service_manual"_s, u"Dra ur nätsladden innan säkringen F1 byts."_s);
    add(u"Spänningsregulator LM317"_s, u"datasheet"_s, u"Utspänningen ställs in med två motstånd."_s);
    add(u"Flussmedel FL-22"_s, u"sds"_s, u"Använd punktutsug vid lödning."_s);
    library.addStockItem(u"tools"_s, 1, u"Oscilloskop"_s);
}

const SampleFeature feature(addRoutes, addData);

} // namespace
} // namespace dizur

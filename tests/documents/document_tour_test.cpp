#include "library_screen_test.h"

namespace dizur {

class DocumentTour : public LibraryScreenTest {
protected:
    DocumentTour()
    {
        // One current and one outdated link, so that the pictures hold both kinds.
        library.documents[1].record.merge(R"({"manufacturer": "Mätverket", "model": "OS-200", "language": "Svenska",
            "revision": "C", "sources": ["https://example.com/os-200.pdf"],
            "links": [{"section": "tools", "item_id": 4, "current": true, "link_token": "l"},
                {"section": "components", "item_id": 12, "current": false, "link_token": "l"}]})"_json);
        library.add(u"Oscilloskop, äldre utgåva"_s, {u"Dra ur nätsladden innan säkringen byts."_s});
        library.documents[3].record.set("revision", "B");
        library.add(u"Flussmedel FL-22"_s, {u"Använd utsug."_s}, u"sds"_s);
        // Puts the older edition in the revision group of document 1, which gives the history
        // dialog something to choose.
        library.documents[1].group.append(3);
        library.addStockItem(u"tools"_s, 4, u"Oscilloskop OS-200"_s);
        // Linked to nothing, so the linking dialog has an item left to offer.
        library.addStockItem(u"tools"_s, 5, u"Mätprob 10:1"_s);
        library.addStockItem(u"components"_s, 12, u"Säkring 2 A trög"_s);
        showLibrary();
    }

    // Leaves the library itself in front, which is why a caller opens the document's details again
    // before the next command.
    void visit(const Target& button, const Target& sign, const QString& name)
    {
        click(button);
        see(sign);
        snap(u"documents-"_s + name);
        press(Qt::Key_Escape);
        settle();
    }
};

TEST_F(DocumentTour, Server)
{
    snap(u"documents-library"_s);
    visit("Oscilloskop", "Källor", u"details"_s);
    click("Oscilloskop");
    visit("Redigera uppgifter", "Spara uppgifter", u"metadata"_s);
    click("Oscilloskop");
    visit("Koppla lagerposter", "Mätprob 10:1", u"links"_s);
    click("Oscilloskop");
    visit("Revisionshistorik", "Välj aktuell", u"revisions"_s);
    // The answer of the file picker must be waiting before the button is pressed.
    sandbox.pickers.willPickAll({u"Lödstation.pdf"_s, u"NE555.pdf"_s});
    visit("Importera PDF", "Importera och spara", u"import"_s);

    click("Sök i innehåll");
    type("Sök i dokumentens innehåll", u"säkringen"_s);
    // One hit in document 1 and one in its older edition.
    visit("Sök", "2 hämtade sidträffar", u"search"_s);

    server.once(library.route("GET", "/search"), ServerAnswer::error(503));
    click("Sök");
    see("Dokumentsökningen är tillfälligt otillgänglig.");
    snap(u"documents-search-failed"_s);
}

TEST_F(DocumentTour, LocalAccount)
{
    show<DocumentLibraryScreen>(AppSettings{.mode = StorageMode::Local, .serverUrl = server.url()});
    see("Dokumentbiblioteket kräver ett serverkonto.");
    snap(u"documents-local-account"_s);
}

TEST_F(DocumentTour, Offline)
{
    click("Synkroniseringsval offline");
    click("Håll dokumentbiblioteket uppdaterat");
    click("Utvalda kategorier");
    click("Servicemanual");
    click("Bruksanvisning");
    snap(u"documents-sync-choices"_s);
    click("Spara val");
    // Fills the offline store that the visits below show.
    visit("Synkronisera nu enligt sparade val", containing(u"Genomgång avslutad"_s), u"synced"_s);
    visit("Synkroniseringshistorik", "Status: Fullständig", u"sync-history"_s);
    visit("Dokumentlagring", "Spara diskreserv", u"storage"_s);
    // Documents 1 and 3 are of the two chosen types; the other two were left on the server.
    visit("Lokala dokument (offline)", "2 av 2 lokala dokumentversioner", u"offline"_s);
    visit(nth(0, "Sparad revisionshistorik"), containing(u"Senast sparade serveruppgifter."_s), u"offline-history"_s);
    click("Sök i innehåll offline");
    type("Sök i lokal sidtext", u"säkringen"_s);
    visit("Sök i innehåll", containing(u"2 sidträffar"_s), u"offline-search"_s);
}

} // namespace dizur

#pragma once

#include "driver/ui_test.h"
#include "screens/documents/document_library_screen.h"
#include "support/fake_document_library.h"

namespace dizur {

/// The library screen of a server account with a service manual and a datasheet.
class LibraryScreenTest : public UiTest {
protected:
    LibraryScreenTest()
    {
        library.add(u"Oscilloskop"_s, {u"Säkerhet"_s, u"Byt säkringen F1"_s}, u"service_manual"_s);
        library.add(u"LM317"_s, {u"Regulator"_s}, u"datasheet"_s);
    }

    void showLibrary()
    {
        show<DocumentLibraryScreen>(settings);
        see(containing(u" hämtade dokument"_s));
        settle();
    }

    /// Presses a button of a document's details.
    void command(const Target& document, const Target& button)
    {
        click(document);
        click(button);
    }

    static inline const QString actionFailed =
        u"Åtgärden kunde inte bekräftas. Kontrollera servern och uppdatera biblioteket innan du försöker igen."_s;

    StandInServer server;
    FakeDocumentLibrary library{server, 7};
    const AppSettings settings{.mode = StorageMode::Server, .serverUrl = server.url(), .userId = 7};
};

} // namespace dizur

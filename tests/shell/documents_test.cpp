/*
 * Saves the preference for background sync before the launch, lets the sync settle, then stops the
 * server and expects three local documents.
 */
#include "app_test.h"
#include "services/documents/document_sync_preferences.h"

namespace dizur {

TEST_F(AppTest, DocumentsAreSynchronisedInTheBackgroundAndReadOffline)
{
    DocumentSyncPreferences(true, true, {}).save(workshop.signIn(), [] { return true; });
    launchOnline();
    settle();
    workshop.stop();

    click("Dokumentbibliotek");
    click("Lokala dokument (offline)");
    see("3 av 3 lokala dokumentversioner");
}

} // namespace dizur
